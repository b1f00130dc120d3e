// The browser frontend.
//
// The page's script keeps a queue of the browser's events and a small set of services under
// Module.web (see web/page.js): the canvas, the waits, the audio. Every read of the program
// drains the queue into the devices; a read that finds nothing waits for the next event (or a
// timeout) with the program suspended, so the browser runs its own loop meanwhile.

#include "kubrant/toolkit/platform/frontends/web/web_frontend.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "kubrant/toolkit/platform/frontends/tone_synth.h"
#include "kubrant/toolkit/platform/frontends/web/browser_keys.h"
#include "kubrant/toolkit/platform/key_mapping.h"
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

EM_ASYNC_JS(void, WebSleep, (int ms), { await Module["web"].sleep(ms); });

EM_JS(int, WebSampleRate, (), { return Module["web"].sampleRate(); });

EM_JS(void, WebPlay, (const float* samples, int count, int sampleRate, double delayMs,
                      double frequencyHz, double durationMs), {
  Module["web"].play(HEAPF32.subarray(samples >> 2, (samples >> 2) + count), sampleRate, delayMs,
                     frequencyHz, durationMs);
});

EM_JS(void, WebReleasePointer, (), { Module["web"].releasePointer(); });

EM_JS(void, WebToggleFullscreen, (), { Module["web"].toggleFullscreen(); });

EM_JS(void, WebDownload, (const std::uint8_t* bytes, int size, const char* name), {
  Module["web"].download(HEAPU8.slice(bytes, bytes + size), UTF8ToString(name));
});

EM_JS(void, WebEnded, (int fatalMessage), { Module["web"].ended(fatalMessage); });

}  // namespace

namespace kubrant::platform {
namespace {

// The page's event kinds.
enum EventKind { kKey = 1, kButtonDown = 2, kButtonUp = 3, kMotion = 4, kPointerLost = 5, kPointerGained = 6 };
// Bits of a key event's first number.
enum KeyFlag { kShift = 1, kCtrl = 2, kAlt = 4, kAltGraph = 8, kNumLock = 16, kRepeat = 32 };

std::optional<ScriptPlayer> LoadScript(const HostSettings& settings) {
  if (!settings.script) return std::nullopt;
  return ScriptPlayer::Load(*settings.script);
}

}  // namespace

WebFrontend::WebFrontend(const HostSettings& settings)
    : HostFrontend(settings, LoadScript(settings), AfterScript::LiveInput),
      startMs_(emscripten_get_now()) {
  // The page's process starts with a file mask that leaves a new file no permissions at all,
  // where a desktop's leaves read and write for its owner and readers.
  ::umask(022);
}

std::uint64_t WebFrontend::HostMs() {
  return static_cast<std::uint64_t>(std::max(0.0, emscripten_get_now() - startMs_));
}

// ---- presenting ----

void WebFrontend::Present(const Screen& screen) {
  const ScreenMoment moment = ShownScreen::MomentAt(screen, HostMs());
  if (!shown_.Changed(screen, moment)) return;
  const RgbImage picture = RenderScreen(screen, moment);
  rgba_.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4);
  for (std::size_t i = 0, j = 0; j < rgba_.size(); i += 3, j += 4) {
    rgba_[j] = picture.rgb[i];
    rgba_[j + 1] = picture.rgb[i + 1];
    rgba_[j + 2] = picture.rgb[i + 2];
    rgba_[j + 3] = 255;
  }
  WebPresent(rgba_.data(), picture.width, picture.height);
  shown_.Shown(screen, moment);
}

void WebFrontend::DownloadScreenshot() {
  const Screen* screen = LastPolledScreen();
  if (screen == nullptr) return;
  try {
    const std::vector<std::uint8_t> png = EncodePng(RenderScreenAsShown(*screen), "kubrant.png");
    WebDownload(png.data(), static_cast<int>(png.size()), "kubrant.png");
  } catch (const SnapshotError& e) {
    std::fprintf(stderr, "kubrant: %s\n", e.what());
  }
}

// ---- input ----

void WebFrontend::TakeHostEvents(InputDevices& devices) {
  Mouse& mouse = devices.mouse;
  pointer_.ApplyHeldReleases(mouse, HostMs());
  std::array<int, 2> numbers{};
  std::array<char, 256> text{};
  for (;;) {
    const int kind = WebNextEvent(numbers.data(), text.data(), static_cast<int>(text.size()));
    if (kind == 0) break;
    switch (kind) {
      case kKey: {
        // The key's name and place, one line each.
        const std::string both(text.data());
        const std::size_t split = both.find('\n');
        HandleKey(numbers[0], both.substr(0, split),
                  split == std::string::npos ? std::string() : both.substr(split + 1), devices);
        break;
      }
      case kButtonDown:
      case kButtonUp:
        pointer_.Button(numbers[0], kind == kButtonDown, mouse, HostMs());
        break;
      case kMotion:
        pointer_.Move(numbers[0], numbers[1], mouse);
        break;
      case kPointerGained:
        // The page passes on no button of the click that took the pointer.
        pointer_.Grab();
        break;
      case kPointerLost:
        pointer_.Release(mouse);
        break;
      default:
        break;
    }
  }
}

void WebFrontend::HandleKey(int flags, const std::string& key, const std::string& code,
                            InputDevices& devices) {
  const web::BrowserKey event{key, code, (flags & kShift) != 0, (flags & kCtrl) != 0,
                              (flags & kAlt) != 0, (flags & kAltGraph) != 0, (flags & kNumLock) != 0};
  const bool repeat = (flags & kRepeat) != 0;
  switch (FrontendKeyOf(web::DescribeBrowserKey(event))) {
    case FrontendKey::ToggleFullscreen:
      if (!repeat) WebToggleFullscreen();
      return;
    case FrontendKey::Screenshot:
      if (!repeat) DownloadScreenshot();
      return;
    case FrontendKey::ReleasePointer:
      ReleasePointer(devices.mouse);
      return;
    case FrontendKey::None:
      break;
  }
  for (std::string& text : web::BrowserKeyTexts(event)) {
    if (repeat && devices.keyboard.FullForRepeats()) return;
    devices.keyboard.Push(std::move(text));
  }
}

void WebFrontend::ReleasePointer(Mouse& mouse) {
  if (!pointer_.Grabbed()) return;
  WebReleasePointer();
  pointer_.Release(mouse);
}

std::uint32_t WebFrontend::IdleWaitLimitMs(const Screen& screen) {
  // The waits after the quick polls that follow input and before the moment a script line would
  // be applied only let the browser run, so the page reaches that moment (which its tests wait
  // for) without a pause.
  if (QuietPolls() < ScriptPlayer::kQuietPollsBeforeStep) return 0;
  return ShownScreen::WaitBeforeBlink(screen, HostMs(), kIdleWaitMs);
}

void WebFrontend::WaitForHostEvent(std::uint32_t timeoutMs) {
  WebWaitForEvent(static_cast<int>(timeoutMs), QuietPolls());
}

void WebFrontend::HostSleepMs(std::uint64_t ms) {
  if (const Screen* screen = LastPolledScreen()) Present(*screen);
  WebSleep(static_cast<int>(std::min<std::uint64_t>(ms, 60'000)));
}

// ---- sound ----

void WebFrontend::PlayTone(std::uint64_t hostStartMs, double frequencyHz, double durationMs) {
  const int rate = WebSampleRate();
  const double delayMs = static_cast<double>(hostStartMs) - static_cast<double>(HostMs());
  std::vector<float> samples;
  if (rate > 0 && durationMs > 0) {
    ToneSynth synth(rate);
    const auto length =
        static_cast<std::uint64_t>(std::llround(durationMs * static_cast<double>(rate) / 1000.0));
    synth.Add(0, length, frequencyHz);
    samples.resize(static_cast<std::size_t>(length));
    synth.Render(samples);
  }
  WebPlay(samples.data(), static_cast<int>(samples.size()), rate, delayMs, frequencyHz, durationMs);
}

// ---- the end ----

void WebFrontend::KeepMessageUp(const Screen& screen) {
  // The canvas keeps showing the message; the page says why nothing more happens.
  Present(screen);
  messageKept_ = true;
}

void WebFrontend::CloseHost() {
  if (closed_) return;
  closed_ = true;
  if (const Screen* screen = LastPolledScreen()) Present(*screen);
  WebReleasePointer();
  WebEnded(messageKept_ ? 1 : 0);
}

}  // namespace kubrant::platform
