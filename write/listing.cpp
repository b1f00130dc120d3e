#include "write/listing.h"

#include <algorithm>

#include "write/text_cells.h"

namespace write_tool {
namespace {
constexpr char kCtrlZ = 0x1A;
constexpr std::size_t kChunk = 64 * 1024;
}  // namespace

LineReader::LineReader(std::istream* in) : in_(in), ended_(in == nullptr) {}

std::size_t LineReader::Available(std::size_t count) {
  while (buffer_.size() - pos_ < count && in_ != nullptr && *in_) {
    buffer_.erase(0, pos_);
    pos_ = 0;
    const std::size_t old = buffer_.size();
    buffer_.resize(old + kChunk);
    in_->read(buffer_.data() + old, static_cast<std::streamsize>(kChunk));
    buffer_.resize(old + static_cast<std::size_t>(std::max<std::streamsize>(in_->gcount(), 0)));
  }
  return buffer_.size() - pos_;
}

std::optional<ListingLine> LineReader::Next() {
  if (ended_) return std::nullopt;
  ListingLine line;
  bool any = false;
  while (true) {
    while (Available(1) > 0 && buffer_[pos_] == '\r') ++pos_;
    if (Available(1) == 0 || buffer_[pos_] == kCtrlZ) {
      ended_ = true;
      break;
    }
    if (buffer_[pos_] == '\n') {
      ++pos_;
      line.raw.push_back('\n');
      return line;
    }
    // A full line goes on in the next one; a line end right after it still belongs to it.
    if (line.cells.size() >= kListingWidth) return line;
    // Every other byte is one cell, a tab too: the screen shows its PC glyph.
    const char byte = buffer_[pos_++];
    line.raw.push_back(byte);
    line.cells.push_back(PcCharacter(static_cast<unsigned char>(byte)));
    any = true;
  }
  if (!any) return std::nullopt;
  return line;
}

}  // namespace write_tool
