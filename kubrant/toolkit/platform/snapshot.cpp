/*
 * Turns the emulated screen into an RGB picture or a raw dump and puts the result in a file.
 * RenderScreen chooses the graphics or the text renderer by the screen's mode, and
 * RenderScreenAsShown enlarges its result. The bytes are then written to a temporary file beside
 * the target and moved into place: WriteWhole replaces what is there, while WriteNewPng leaves a
 * taken name alone. File failures are thrown as SnapshotError, and WriteEndFiles collects them so
 * that one failed file does not stop the other.
 */
#include "kubrant/toolkit/platform/snapshot.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>


namespace kubrant::platform {

namespace {

// With 80 x 25 cells these sizes make the text picture 640 x 400.
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

// Pixels are stored row by row, three bytes each: in a picture 320 wide, (2, 1) starts at (320 +
// 2) * 3 = 966. The caller must size rgb first and keep x and y inside the picture.
void Put(RgbImage& image, int x, int y, Rgb c) {
  std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 3;
  image.rgb[i] = c.r;
  image.rgb[i + 1] = c.g;
  image.rgb[i + 2] = c.b;
}

RgbImage RenderGraphics(const Screen& screen) {
  RgbImage image{Screen::kWidth, Screen::kHeight, {}};
  image.rgb.resize(static_cast<std::size_t>(image.width * image.height) * 3);
  // The 16 registers are translated once, and each of the 64000 pixels is then a table lookup.
  std::array<Rgb, 16> shown{};
  for (int c = 0; c < 16; ++c) shown[static_cast<std::size_t>(c)] = PaletteValueToRgb(screen.palette[static_cast<std::size_t>(c)]);
  for (int y = 0; y < Screen::kHeight; ++y) {
    // The mask keeps the index inside the 16 entries whatever the pixel byte holds.
    for (int x = 0; x < Screen::kWidth; ++x) Put(image, x, y, shown[screen.Pixel(x, y) & 15]);
  }
  return image;
}

RgbImage RenderText(const Screen& screen, ScreenMoment moment) {
  RgbImage image{Screen::kTextColumns * kCellWidth, Screen::kTextRows * kCellHeight, {}};
  image.rgb.resize(static_cast<std::size_t>(image.width * image.height) * 3);
  DrawTextScreen(screen, moment, [&image](int x, int y, Rgb c) { Put(image, x, y, c); });
  return image;
}

}  // namespace

// moment matters only in the text mode; the graphics picture ignores it.
RgbImage RenderScreen(const Screen& screen, ScreenMoment moment) {
  return screen.mode == VideoMode::Graphics ? RenderGraphics(screen) : RenderText(screen, moment);
}

RgbImage RenderScreenAsShown(const Screen& screen) {
  const RgbImage source = RenderScreen(screen);
  RgbImage image{source.width * kShownBlockWidth, source.height * kShownBlockHeight, {}};
  image.rgb.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) *
                   3);
  const auto rowBytes = static_cast<std::size_t>(image.width) * 3;
  for (int y = 0; y < source.height; ++y) {
    // Each source row fills kShownBlockHeight rows of the output, and first is the top one of
    // them.
    std::uint8_t* first = &image.rgb[static_cast<std::size_t>(y * kShownBlockHeight) * rowBytes];
    const std::uint8_t* in = &source.rgb[static_cast<std::size_t>(y * source.width) * 3];
    std::uint8_t* out = first;
    for (int x = 0; x < source.width; ++x, in += 3) {
      for (int k = 0; k < kShownBlockWidth; ++k, out += 3) std::memcpy(out, in, 3);
    }
    // The top row is already widened, so the other rows of the block are plain copies of it.
    for (int k = 1; k < kShownBlockHeight; ++k) std::memcpy(first + k * rowBytes, first, rowBytes);
  }
  return image;
}

// The first byte tells the layouts apart. Graphics is 'G', 64000 pixels and 16 palette registers,
// 64017 bytes; text is 'T', 2000 character and attribute pairs and the cursor's row and column,
// 4003 bytes. Colours stay as register values, not RGB.
std::vector<std::uint8_t> DumpBytes(const Screen& screen) {
  std::vector<std::uint8_t> bytes;
  if (screen.mode == VideoMode::Graphics) {
    bytes.reserve(1 + screen.pixels.size() + screen.palette.size());
    bytes.push_back('G');
    bytes.insert(bytes.end(), screen.pixels.begin(), screen.pixels.end());
    bytes.insert(bytes.end(), screen.palette.begin(), screen.palette.end());
  } else {
    bytes.reserve(1 + screen.cells.size() * 2 + 2);
    bytes.push_back('T');
    for (const TextCell& cell : screen.cells) {
      bytes.push_back(cell.character);
      bytes.push_back(cell.attribute);
    }
    bytes.push_back(static_cast<std::uint8_t>(screen.textRow));
    bytes.push_back(static_cast<std::uint8_t>(screen.textColumn));
  }
  return bytes;
}

namespace {

// Writes all of bytes to fd and closes it; on failure removes file and names target.
void FillAndClose(int fd, const std::vector<std::uint8_t>& bytes, const std::string& file,
                  const std::string& target) {
  std::size_t done = 0;
  int error = 0;
  while (done < bytes.size() && error == 0) {
    // write may take only part of the data, so each turn continues from done.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // An interrupted call has written nothing and is simply repeated.
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing without an error is treated as an I/O error; otherwise the loop
    // could run forever.
    if (n <= 0) error = n < 0 ? errno : EIO;
    else done += static_cast<std::size_t>(n);
  }
  // Some file systems report a failed write only at close, so its result counts too, but an
  // earlier error is kept as the cause.
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    ::unlink(file.c_str());
    throw SnapshotError("cannot write " + target + ": " + std::strerror(error));
  }
}

// A file goes to a private name beside the target first, so that nobody (a viewer, a test, a
// script waiting for the file) ever sees a half-written one under the real name.
std::string WritePart(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // The process number keeps two processes from sharing a part file, and the same folder lets
  // rename and link work, as neither crosses file systems.
  const std::string part = path + "." + std::to_string(::getpid()) + ".part";
  const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw SnapshotError("cannot write " + path + ": " + std::strerror(errno));
  // On failure the part file is removed, but the message names the path the caller asked for.
  FillAndClose(fd, bytes, part, path);
  return part;
}

}  // namespace

void WriteWhole(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const std::string part = WritePart(path, bytes);
  // rename replaces an existing target in one step, so readers find either the old file or the
  // whole new one.
  if (::rename(part.c_str(), path.c_str()) != 0) {
    // errno is saved first because unlink may change it.
    const int error = errno;
    ::unlink(part.c_str());
    throw SnapshotError("cannot write " + path + ": " + std::strerror(error));
  }
}

void WritePng(const RgbImage& image, const std::string& path) { WriteWhole(path, EncodePng(image, path)); }

// Returns false, with nothing left behind, when the name is taken; other failures throw.
bool WriteNewPng(const RgbImage& image, const std::string& path) {
  const std::vector<std::uint8_t> bytes = EncodePng(image, path);
  const std::string part = WritePart(path, bytes);
  // A hard link is the one way to put a whole file under a name only if the name is free.
  if (::link(part.c_str(), path.c_str()) == 0) {
    ::unlink(part.c_str());
    // The data stays under path, since removing the part file drops only its second name.
    return true;
  }
  const int error = errno;
  ::unlink(part.c_str());
  if (error == EEXIST) return false;
  // These errors can mean that links do not work here, so the code goes on to the fallback below;
  // the rest are real failures.
  if (error != EPERM && error != ENOTSUP && error != EOPNOTSUPP && error != EXDEV) {
    throw SnapshotError("cannot write " + path + ": " + std::strerror(error));
  }
  // Folders without hard links (some network and FAT mounts): claim the name, then fill it.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EEXIST) return false;
    throw SnapshotError("cannot write " + path + ": " + std::strerror(errno));
  }
  // path is passed as the file to remove too, so a failed write frees the claimed name again.
  FillAndClose(fd, bytes, path, path);
  return true;
}

void WriteSnapshot(const Screen& screen, const std::string& path) { WritePng(RenderScreen(screen), path); }

bool WriteNewScreenshot(const Screen& screen, const std::string& path) {
  return WriteNewPng(RenderScreenAsShown(screen), path);
}

void WriteDump(const Screen& screen, const std::string& path) { WriteWhole(path, DumpBytes(screen)); }

void WriteEndFiles(const Screen& screen, const std::optional<std::string>& snapshotPath,
                   const std::optional<std::string>& dumpPath) {
  std::string failures;
  auto attempt = [&](void (*writer)(const Screen&, const std::string&),
                     const std::optional<std::string>& path) {
    if (!path) return;
    try {
      writer(screen, *path);
    } catch (const SnapshotError& e) {
      // With both files failing, the two messages are joined by "; " and thrown as one error after
      // both attempts. Exceptions of other types are not held back.
      failures += (failures.empty() ? "" : "; ") + std::string(e.what());
    }
  };
  attempt(&WriteSnapshot, snapshotPath);
  attempt(&WriteDump, dumpPath);
  if (!failures.empty()) throw SnapshotError(failures);
}

}  // namespace kubrant::platform
