// Reading the data files the way start-up does: a manual line by line, a shape table field by
// field, a picture file in blocks. Files of about 100 KB, as shipped.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kubrant/toolkit/platform/dos_files.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using kubrant::platform::DosFiles;
using kubrant::platform::HostSettings;

// A folder with the three kinds of file, made once for all benchmarks and removed at exit.
const fs::path& Folder() {
  // Built on the first call, so the files exist before a path is handed out. The streams close
  // when the constructor ends, which leaves each file complete for the readers.
  static const struct Files {
    Files() {
      const fs::path& f = folder.Path();
      std::ofstream doc(f / "MANUAL.DOC", std::ios::binary);
      for (int i = 0; i < 1599; ++i) {
        doc << "\tA line of the manual, about sixty characters long, number " << i << "\r\n";
      }
      std::ofstream table(f / "SHAPES.DT2", std::ios::binary);
      for (int s = 0; s < 332; ++s) {
        // One quoted string, whose comma belongs to the text, then seven numbers: record 20 ends
        // its string in 4,11 and goes on with 20,21,22,0,0,0,20. ReadShapeFields depends on this
        // layout.
        table << "\"XAU4R4XBD4L4BE2XCP" << s % 16 << ",11\"," << s << ',' << s + 1 << ',' << s + 2
              << ",0,0,0," << s << "\r\n";
      }
      std::ofstream pictures(f / "PICTURES.DT1", std::ios::binary);
      pictures << std::string(125952, '\x5a');
    }
    kubrant::support::ScratchFolder folder{"kubrant-bench"};
  } files;
  return files.folder.Path();
}

HostSettings Settings() {
  HostSettings s;
  // Calling Folder() here also creates the files, before a DosFiles is built from these settings.
  s.drives['C'] = Folder().string();
  return s;
}

void ReadManualLines(benchmark::State& state) {
  DosFiles files(Settings());
  for (auto _ : state) {
    // Reopening starts each pass at the first line again, and the Close below frees number 1 for
    // it.
    files.OpenInput("MANUAL.DOC", 1);
    std::size_t bytes = 0;
    while (!files.AtEnd(1)) bytes += files.ReadLine(1).size();
    files.Close(1);
    benchmark::DoNotOptimize(bytes);
  }
  // The size on disk counts the line ends too, whether or not ReadLine returns them.
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(fs::file_size(Folder() / "MANUAL.DOC")));
}
BENCHMARK(ReadManualLines);

void ReadShapeFields(benchmark::State& state) {
  DosFiles files(Settings());
  for (auto _ : state) {
    files.OpenInput("SHAPES.DT2", 1);
    double sum = 0;
    // The count must match the 332 records written in Folder(), because nothing here tests for the
    // end of the file.
    for (int s = 0; s < 332; ++s) {
      sum += static_cast<double>(files.ReadStringField(1).size());
      for (int k = 0; k < 7; ++k) sum += files.ReadNumberField(1);
    }
    files.Close(1);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(ReadShapeFields);

void ReadPictureBlocks(benchmark::State& state) {
  DosFiles files(Settings());
  for (auto _ : state) {
    files.OpenByteFile("PICTURES.DT1", 1);
    // With the 23 blocks below, the requests come to 32004 + 4356 + 23 * 3860 = 125140 bytes,
    // within the 125952 written.
    std::size_t bytes = files.ReadBytes(1, 32004).size() + files.ReadBytes(1, 4356).size();
    for (int i = 0; i < 23; ++i) bytes += files.ReadBytes(1, 3860).size();
    files.Close(1);
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(ReadPictureBlocks);

}  // namespace
