# cmake -DINPUT=FILE -DOUTPUT=FILE.cpp -DNAME=kSymbol -P EmbedFile.cmake
# Writes a C++ source holding the bytes of INPUT as the array NAME and its size as NAME##Size.
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," body "${hex}")
file(WRITE "${OUTPUT}.tmp"
     "// Made from ${INPUT} by EmbedFile.cmake. Do not edit.\n"
     "#include <cstddef>\n"
     "extern const unsigned char ${NAME}[] = {${body}};\n"
     "extern const std::size_t ${NAME}Size = sizeof(${NAME});\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
