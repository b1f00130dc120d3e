// The browser frontend.
//
// The page's script keeps a queue of the browser's events and a small set of services under
// Module.web (see web/page.js): the canvas, the waits, the audio. Every read of the program
// drains the queue into the keyboard and mouse; a read that finds nothing waits for the next
// event (or a timeout) with the program suspended, so the browser runs its own loop meanwhile.

#include "kubrant/toolkit/platform/frontends/web/web_frontend.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>

#include "kubrant/toolkit/platform/font.h"
#include "kubrant/toolkit/platform/frontends/sdl/tone_synth.h"
#include "kubrant/toolkit/platform/frontends/web/browser_keys.h"
#include "kubrant/toolkit/platform/key_codes.h"
#include "kubrant/toolkit/platform/script.h"
#include "kubrant/toolkit/platform/snapshot.h"

namespace {

// The page's side of the frontend.

EM_JS(void, WebPresent, (const std::uint8_t* rgba, int width, int height), {
  Module["web"].present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});

// The next event of the page's queue: its kind (0 when none is left), numbers and text.
EM_JS(int, WebNextEvent, (int* numbers, char* text, int textSize), {
  const event = Module["web"].nextEvent();
  if (!event) return 0;
  HEAP32[numbers >> 2] = event.a || 0;
  HEAP32[(numbers >> 2) + 1] = event.b || 0;
  stringToUTF8(event.text || "", text, textSize);
  return event.kind;
});

EM_ASYNC_JS(void, WebWaitForEvent, (int ms, int quietPolls), {
  await Module["web"].waitForEvent(ms, quietPolls);
});

EM_ASYNC_JS(void, WebSleep, (int ms), {
  await Module["web"].sleep(ms);
});

EM_JS(void, WebInputFound, (), { Module["web"].inputFound(); });

EM_JS(int, WebSampleRate, (), { return Module["web"].sampleRate(); });

EM_JS(void, WebPlay, (const float* samples, int count, int sampleRate, double delayMs,
                      double frequencyHz, double durationMs), {
  Module["web"].play(HEAPF32.subarray(samples >> 2, (samples >> 2) + count), sampleRate, delayMs,
                     frequencyHz, durationMs);
});

EM_JS(void, WebPointer, (int grab), { Module["web"].pointer(grab); });

EM_JS(void, WebToggleFullscreen, (), { Module["web"].toggleFullscreen(); });

EM_JS(void, WebEnded, (int fatalMessage), { Module["web"].ended(fatalMessage); });

}  // namespace

namespace kubrant::platform {
namespace {

// The page's event kinds.
enum EventKind { kKey = 1, kButtonDown = 2, kButtonUp = 3, kMotion = 4, kPointerLost = 5, kPointerGained = 6 };
// Bits of a key event's first number.
enum KeyFlag { kShift = 1, kCtrl = 2, kAlt = 4, kAltGraph = 8, kNumLock = 16, kRepeat = 32 };

// Half periods of the adapter's blinking: the text cursor, and characters with attribute bit 7.
constexpr std::uint64_t kCursorBlinkMs = 267;
constexpr std::uint64_t kCharacterBlinkMs = 533;
// Auto-repeat stops adding keys while this many wait, as the PC's 15-key buffer did.
constexpr std::size_t kRepeatLimit = 15;
// A click the program has not yet read is held down at most this long.
constexpr std::uint64_t kUnreadClickHoldMs = 250;
// Polls that skip the idle wait while input is waiting unread, before waiting resumes.
constexpr int kQuickPollLimit = 8;
// The input reader's poll reads the key, the buttons and the motion.
constexpr int kReadsPerRound = 3;

bool CursorShown(const Screen& screen) {
  return screen.textCursorVisible && screen.textRow >= 1 && screen.textRow <= Screen::kTextRows &&
         screen.textColumn >= 1 && screen.textColumn <= Screen::kTextColumns;
}

bool HasBlinkingCharacters(const Screen& screen) {
  return std::any_of(screen.cells.begin(), screen.cells.end(),
                     [](const TextCell& c) { return (c.attribute & 0x80) != 0; });
}

}  // namespace

WebFrontend::WebFrontend(const HostSettings& settings)
    : settings_(settings), startMs_(emscripten_get_now()) {}

std::uint64_t WebFrontend::NowMs() {
  return static_cast<std::uint64_t>(std::max(0.0, emscripten_get_now() - startMs_));
}

// ---- presenting ----

void WebFrontend::Present(const Screen& screen) {
  lastScreen_ = &screen;
  const std::uint64_t now = NowMs();
  const bool text = screen.mode == VideoMode::Text;
  const bool cursorOn = text && CursorShown(screen) && (now / kCursorBlinkMs) % 2 == 0;
  const bool blinkPhase = (now / kCharacterBlinkMs) % 2 == 0;
  const bool changed =
      !presentedOnce_ || screen.version != presentedVersion_ || screen.mode != presentedMode_ ||
      cursorOn != presentedCursorOn_ ||
      (text &&
       (screen.textRow != presentedCursorRow_ || screen.textColumn != presentedCursorColumn_)) ||
      (text && blinkPhase != presentedBlinkPhase_ && HasBlinkingCharacters(screen));
  if (!changed) return;

  const RgbImage picture = RenderScreen(screen);
  rgba_.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4);
  for (std::size_t i = 0, j = 0; j < rgba_.size(); i += 3, j += 4) {
    rgba_[j] = picture.rgb[i];
    rgba_[j + 1] = picture.rgb[i + 1];
    rgba_[j + 2] = picture.rgb[i + 2];
    rgba_[j + 3] = 255;
  }
  if (text) {
    // The moment the picture shows: blinking characters in their hidden phase, and the cursor.
    auto paint = [&](int x, int y, Rgb c) {
      const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                              static_cast<std::size_t>(x)) * 4;
      rgba_[at] = c.r;
      rgba_[at + 1] = c.g;
      rgba_[at + 2] = c.b;
    };
    for (int row = 1; row <= Screen::kTextRows; ++row) {
      for (int column = 1; column <= Screen::kTextColumns; ++column) {
        const TextCell& cell = screen.Cell(row, column);
        const bool hidden = (cell.attribute & 0x80) != 0 && !blinkPhase;
        const bool cursorHere = cursorOn && row == screen.textRow && column == screen.textColumn;
        if (!hidden && !cursorHere) continue;
        const Rgb background = TextColourToRgb((cell.attribute >> 4) & 7);
        const Rgb ink = TextColourToRgb(cell.attribute & 15);
        for (int y = 0; y < 16; ++y) {
          // The adapter's start-up cursor: the two bottom scan lines, in the cell's colour.
          const bool cursorLine = cursorHere && y >= 14;
          if (!hidden && !cursorLine) continue;
          for (int x = 0; x < 8; ++x)
            paint((column - 1) * 8 + x, (row - 1) * 16 + y, cursorLine ? ink : background);
        }
      }
    }
  }
  WebPresent(rgba_.data(), picture.width, picture.height);
  presentedOnce_ = true;
  presentedVersion_ = screen.version;
  presentedMode_ = screen.mode;
  presentedCursorOn_ = cursorOn;
  presentedBlinkPhase_ = blinkPhase;
  presentedCursorRow_ = screen.textRow;
  presentedCursorColumn_ = screen.textColumn;
}

std::uint32_t WebFrontend::IdleWaitMs(const Screen& screen) const {
  std::uint64_t wait = kIdleWaitMs;
  const std::uint64_t now = const_cast<WebFrontend*>(this)->NowMs();
  if (screen.mode == VideoMode::Text && CursorShown(screen))
    wait = std::min(wait, kCursorBlinkMs - now % kCursorBlinkMs + 1);
  return static_cast<std::uint32_t>(wait);
}

// ---- input ----

void WebFrontend::PumpEvents(Keyboard& keyboard, Mouse& mouse) {
  ApplyHeldReleases(mouse);
  std::array<int, 2> numbers{};
  std::array<char, 256> text{};
  for (;;) {
    const int kind = WebNextEvent(numbers.data(), text.data(), static_cast<int>(text.size()));
    if (kind == 0) break;
    switch (kind) {
      case kKey: {
        // The key's name and place, one line each.
        std::string both(text.data());
        const std::size_t split = both.find('\n');
        const std::string key = both.substr(0, split);
        const std::string code = split == std::string::npos ? std::string() : both.substr(split + 1);
        HandleKey(numbers[0], key.c_str(), code.c_str(), keyboard, mouse);
        break;
      }
      case kButtonDown:
      case kButtonUp:
        HandleButton(numbers[0], kind == kButtonDown, mouse);
        break;
      case kMotion:
        if (!grabbed_) break;
        carryX_ += numbers[0] / kPixelsPerMickey;
        carryY_ += numbers[1] / kPixelsPerMickey;
        {
          const double dx = std::trunc(carryX_);
          const double dy = std::trunc(carryY_);
          carryX_ -= dx;
          carryY_ -= dy;
          mouse.AddMotion(static_cast<int>(dx), static_cast<int>(dy));
        }
        break;
      case kPointerGained:
        grabbed_ = true;
        carryX_ = carryY_ = 0;
        break;
      case kPointerLost:
        grabbed_ = false;
        mouse.buttons = 0;
        heldRelease_ = 0;
        break;
      default:
        break;
    }
  }
}

void WebFrontend::HandleKey(int flags, const char* key, const char* code, Keyboard& keyboard,
                            Mouse& mouse) {
  web::BrowserKey event{key, code, (flags & kShift) != 0, (flags & kCtrl) != 0,
                        (flags & kAlt) != 0, (flags & kAltGraph) != 0, (flags & kNumLock) != 0};
  const bool repeat = (flags & kRepeat) != 0;
  // The page's own keys, as the window's.
  if (event.alt && event.key == std::string_view("Enter")) {
    if (!repeat) WebToggleFullscreen();
    return;
  }
  if (event.ctrl && !event.alt && event.key == std::string_view("F10")) {
    ReleasePointer(mouse);
    return;
  }
  for (std::string& text : web::BrowserKeyTexts(event)) {
    if (repeat && keyboard.Size() >= kRepeatLimit) return;
    keyboard.Push(std::move(text));
  }
}

void WebFrontend::HandleButton(int bit, bool down, Mouse& mouse) {
  if (bit != 1 && bit != 2 && bit != 4) return;
  if (!grabbed_) return;
  if (down) {
    mouse.buttons |= bit;
    heldRelease_ &= ~bit;
    return;
  }
  if ((mouse.buttons & bit) != 0 && (mouse.reportedButtons & bit) == 0) {
    heldRelease_ |= bit;  // the program has not seen this press yet
    heldSinceMs_ = NowMs();
    return;
  }
  mouse.buttons &= ~bit;
}

void WebFrontend::ApplyHeldReleases(Mouse& mouse) {
  if (heldRelease_ == 0) return;
  const bool expired = NowMs() - heldSinceMs_ >= kUnreadClickHoldMs;
  for (int bit = 1; bit <= 4; bit <<= 1) {
    if ((heldRelease_ & bit) == 0) continue;
    if (expired || (mouse.reportedButtons & bit) != 0) {
      mouse.buttons &= ~bit;
      heldRelease_ &= ~bit;
    }
  }
}

void WebFrontend::ReleasePointer(Mouse& mouse) {
  WebPointer(0);
  grabbed_ = false;
  mouse.buttons = 0;
  heldRelease_ = 0;
}

void WebFrontend::IdlePoll(PollKind, Keyboard& keyboard, Mouse& mouse, const Screen& screen) {
  Present(screen);
  // Input the program has not read yet: the program gets to it without waiting, unless it keeps
  // polling without reading. Right after input was found the program still makes the other
  // reads of its round; those must not wait either.
  const bool unread =
      !keyboard.Empty() || mouse.HasMotion() || (mouse.buttons & 7) != mouse.reportedButtons;
  if (roundPolls_ > 0 || (unread && quickPolls_ < kQuickPollLimit)) {
    if (roundPolls_ > 0) --roundPolls_;
    ++quickPolls_;
    PumpEvents(keyboard, mouse);
    return;
  }
  // The first quiet polls after input only let the browser run (a flush of typed-ahead keys,
  // the rest of a read round); after them the program waits for events.
  if (quietPolls_ < ScriptPlayer::kQuietPollsBeforeStep) ++quietPolls_;
  const bool settled = quietPolls_ >= ScriptPlayer::kQuietPollsBeforeStep;
  WebWaitForEvent(settled ? static_cast<int>(IdleWaitMs(screen)) : 0, quietPolls_);
  PumpEvents(keyboard, mouse);
}

void WebFrontend::InputFound() {
  quickPolls_ = 0;
  quietPolls_ = 0;
  roundPolls_ = kReadsPerRound - 1;
  WebInputFound();
}

void WebFrontend::SleepMs(std::uint64_t ms) {
  if (lastScreen_ != nullptr) Present(*lastScreen_);
  WebSleep(static_cast<int>(std::min<std::uint64_t>(ms, 60'000)));
}

// ---- sound ----

void WebFrontend::QueueTone(std::uint64_t startMs, double frequencyHz, double durationMs) {
  const int rate = WebSampleRate();
  const double delayMs = static_cast<double>(startMs) - static_cast<double>(NowMs());
  std::vector<float> samples;
  if (rate > 0 && durationMs > 0) {
    sdl::ToneSynth synth(rate);
    const auto length =
        static_cast<std::uint64_t>(std::llround(durationMs * static_cast<double>(rate) / 1000.0));
    synth.Add(0, length, frequencyHz);
    samples.resize(static_cast<std::size_t>(length));
    synth.Render(samples);
  }
  WebPlay(samples.data(), static_cast<int>(samples.size()), rate, delayMs, frequencyHz, durationMs);
}

// ---- the end ----

void WebFrontend::AtExit(const Screen& screen, bool fatalMessage) {
  if (endReported_) return;
  endReported_ = true;
  Present(screen);
  WebPointer(0);
  WebEnded(fatalMessage ? 1 : 0);
}

}  // namespace kubrant::platform
