// The window frontend.
//
// Presenting: the screen is drawn as pixels of its own size (320 x 200 colour numbers through
// the palette, or 80 x 25 cells with the 8 x 16 character set), enlarged on the CPU to the 4:3
// rectangle of window_layout.h (picture_scaler.h) and shown from one texture of that size. Only
// rows that changed since the last frame are enlarged and sent again, and nothing is drawn unless
// the screen's version, the mode, the window or a blink phase changed.
//
// Input: every read of the program pumps SDL's queue into the keyboard and mouse; a read that
// finds nothing waits in SDL_WaitEventTimeout (when HostFrontend says it may), so an idle program
// sleeps in the kernel until an event or the next blink of the text cursor. Key presses map
// through key_map.h; characters come from text input. Mouse buttons pressed and released between
// two reads of the program are held until it has seen them, so no click is lost. The close
// button is the program's close request.
//
// Fullscreen is asked of the window manager, and the window is first laid over the whole display
// itself, so that without a window manager (which nobody then asks) it covers the display too.

#include "kubrant/toolkit/platform/frontends/sdl/sdl_frontend.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "kubrant/toolkit/platform/frontends/host_pointer.h"
#include "kubrant/toolkit/platform/frontends/host_screen.h"
#include "kubrant/toolkit/platform/frontends/host_text.h"
#include "kubrant/toolkit/platform/frontends/tone_synth.h"
#include "kubrant/toolkit/platform/frontends/sdl/key_map.h"
#include "kubrant/toolkit/platform/frontends/sdl/picture_scaler.h"
#include "kubrant/toolkit/platform/frontends/sdl/window_layout.h"
#include "kubrant/toolkit/platform/snapshot.h"

namespace kubrant::platform {
namespace {

constexpr const char* kTitle = "KUBRANT";
constexpr const char* kNoDisplay =
    "kubrant: no display to open a window on (no X or Wayland); set KUBRANT_VIDEO=headless to run "
    "without a window";
constexpr const char* kGrabbedTitle = "KUBRANT - Ctrl+F10 releases the mouse";
// The audio device is closed after this much silence, so an idle window costs nothing.
constexpr std::uint64_t kAudioIdleCloseMs = 3000;
// Time the X server gets to deliver SDL's last wake-up message before the window goes.
constexpr Uint32 kWakeupSettleMs = 50;

std::uint32_t Argb(Rgb c) {
  return 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

bool HasEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

int ButtonBit(std::uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 4;
    default:
      return 0;
  }
}

// Whether an OpenGL renderer runs on Mesa's CPU rasterisers (no graphics card, virtual displays).
bool RasterisesOnTheCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return false;
  const std::string name = info.name;
  if (name != "opengl" && name != "opengles2") return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return false;
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* text = getString(kGlRenderer);
  if (text == nullptr) return false;
  const std::string gl = reinterpret_cast<const char*>(text);
  for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
    if (gl.find(cpu) != std::string::npos) return true;
  return false;
}

bool IsModifierKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_MODE:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
    case SDLK_SCROLLLOCK:
      return true;
    default:
      return false;
  }
}

// Square waves through an SDL audio device that is opened for the first tone and closed again
// after a few seconds of silence.
class AudioOut {
 public:
  AudioOut() = default;
  AudioOut(const AudioOut&) = delete;
  AudioOut& operator=(const AudioOut&) = delete;
  ~AudioOut() {
    Close();
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void Queue(std::uint64_t nowMs, std::uint64_t startMs, double frequencyHz, double durationMs) {
    if (device_ == 0 && !Open(nowMs)) return;
    SDL_LockAudioDevice(device_);
    const auto rate = static_cast<std::uint64_t>(synth_->SampleRate());
    const std::uint64_t start =
        anchorSample_ + (startMs > anchorMs_ ? (startMs - anchorMs_) * rate / 1000 : 0);
    const auto length = static_cast<std::uint64_t>(
        std::llround(std::max(0.0, durationMs) * static_cast<double>(rate) / 1000.0));
    synth_->Add(start, length, frequencyHz);
    SDL_UnlockAudioDevice(device_);
    idleSinceMs_ = 0;
  }

  void Maintain(std::uint64_t nowMs) {
    if (device_ == 0) return;
    SDL_LockAudioDevice(device_);
    const bool idle = synth_->Idle();
    SDL_UnlockAudioDevice(device_);
    if (!idle) {
      idleSinceMs_ = 0;
    } else if (idleSinceMs_ == 0) {
      idleSinceMs_ = nowMs;
    } else if (nowMs - idleSinceMs_ >= kAudioIdleCloseMs) {
      Close();
    }
  }

  void Close() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    synth_.reset();
    idleSinceMs_ = 0;
  }

 private:
  // The sound libraries beneath SDL print their own complaints on a host without a sound
  // device ("ALSA lib ... cannot find card"); the program runs on silently there, so they are
  // kept off the user's terminal while the device is looked for.
  class QuietStderr {
   public:
    QuietStderr() : saved_(dup(STDERR_FILENO)) {
      const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
      if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
      if (null >= 0) close(null);
    }
    ~QuietStderr() {
      if (saved_ < 0) return;
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

   private:
    int saved_;
  };

  bool Open(std::uint64_t nowMs) {
    if (failed_) return false;
    QuietStderr quiet;
    if (!subsystemStarted_) {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failed_ = true;  // no sound on this host; the program runs on silently
        return false;
      }
      subsystemStarted_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &AudioOut::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
      failed_ = true;
      return false;
    }
    synth_.emplace(have.freq);
    // Sample 0 plays now on the frontend's clock; later samples follow at the device's rate.
    anchorMs_ = nowMs;
    anchorSample_ = 0;
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  static void Callback(void* self, Uint8* stream, int length) {
    auto* audio = static_cast<AudioOut*>(self);
    std::span<float> out(reinterpret_cast<float*>(stream),
                         static_cast<std::size_t>(length) / sizeof(float));
    if (audio->synth_) {
      audio->synth_->Render(out);
    } else {
      std::fill(out.begin(), out.end(), 0.0f);
    }
  }

  SDL_AudioDeviceID device_ = 0;
  bool subsystemStarted_ = false;
  bool failed_ = false;
  std::optional<ToneSynth> synth_;
  std::uint64_t anchorMs_ = 0;
  std::uint64_t anchorSample_ = 0;
  std::uint64_t idleSinceMs_ = 0;
};

}  // namespace

class SdlFrontend::Impl {
 public:
  explicit Impl(const HostSettings& settings) : settings_(settings) {}
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl() {
    audio_.reset();
    DestroyWindow();
    SDL_Quit();
  }

  bool Open() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // Ctrl+C in the terminal still ends us
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Without X or Wayland SDL would fall back to an invisible window (and its libraries would
    // print their own complaints); a user who wants another video driver names it in
    // SDL_VIDEODRIVER.
    const bool driverNamed = HasEnvironment("SDL_VIDEODRIVER");
    if (!driverNamed && !HasEnvironment("DISPLAY") && !HasEnvironment("WAYLAND_DISPLAY")) {
      std::fprintf(stderr, "%s\n", kNoDisplay);
      return false;
    }
    // Only the display that is there, so that a missing one is not tried (and complained about).
    if (!driverNamed && !HasEnvironment("WAYLAND_DISPLAY"))
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (!driverNamed && !HasEnvironment("DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      std::fprintf(stderr, "%s (%s)\n", kNoDisplay, SDL_GetError());
      return false;
    }
    const std::string driver =
        SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    if (!driverNamed && (driver == "offscreen" || driver == "dummy" || driver == "evdev")) {
      std::fprintf(stderr, "%s\n", kNoDisplay);
      return false;
    }
    startTicks_ = SDL_GetTicks64();
    const int scale = WindowScale();
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 320 * scale,
                               240 * scale, flags);
    if (window_ != nullptr) {
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
      // The picture arrives scaled, so the renderer only copies it; when "accelerated" means a
      // GL rasteriser on the CPU, plain copies to the window are far cheaper.
      if (renderer_ != nullptr && !HasEnvironment("SDL_RENDER_DRIVER") &&
          RasterisesOnTheCpu(renderer_)) {
        SDL_DestroyRenderer(renderer_);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = nullptr;
      }
      if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (window_ == nullptr || renderer_ == nullptr) {
      std::fprintf(stderr,
                   "kubrant: cannot open a window on this display (%s); set "
                   "KUBRANT_VIDEO=headless to run without a window\n",
                   SDL_GetError());
      return false;
    }
    SDL_SetWindowMinimumSize(window_, 320, 240);
    // Made windowed first, so that leaving fullscreen finds a window size to go back to.
    if (settings_.fullscreen) ToggleFullscreen();
    SDL_StartTextInput();
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    audio_.emplace();
    return true;
  }

  std::uint64_t NowMs() const { return SDL_GetTicks64() - startTicks_; }

  // ---- presenting ----

  void Present(const Screen& screen) {
    lastScreen_ = &screen;
    if (window_ == nullptr) return;
    const ScreenMoment moment = ShownScreen::MomentAt(screen, NowMs());
    if (!shown_.Changed(screen, moment)) return;
    Render(screen, moment);
    shown_.Shown(screen, moment);
  }

  // How long an idle wait may last before a blink must be drawn.
  std::uint32_t IdleWaitMs(const Screen& screen) const {
    return ShownScreen::WaitBeforeBlink(screen, NowMs(), HostFrontend::kIdleWaitMs);
  }

  // ---- input ----

  void Pump(InputDevices& devices) {
    SDL_PumpEvents();
    pointer_.ApplyHeldReleases(devices.mouse, NowMs());
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
      Handle(event, devices);
  }

  void Sleep(std::uint64_t ms, const Screen* screen) {
    const std::uint64_t deadline = NowMs() + ms;
    for (;;) {
      if (screen != nullptr) Present(*screen);
      const std::uint64_t now = NowMs();
      if (now >= deadline) break;
      SDL_PumpEvents();  // keeps the window answering; the events wait for the program's reads
      SDL_Delay(static_cast<Uint32>(std::min<std::uint64_t>(deadline - now, 10)));
    }
  }

  void QueueTone(std::uint64_t startMs, double frequencyHz, double durationMs) {
    if (audio_) audio_->Queue(NowMs(), startMs, frequencyHz, durationMs);
  }

  void MaintainAudio() {
    if (audio_) audio_->Maintain(NowMs());
  }

  void Close() {
    audio_.reset();
    DestroyWindow();
  }

  void ShowUntilDismissed(const Screen& screen) {
    if (window_ == nullptr) return;
    // Keys typed before the message appeared must not dismiss it unread.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
    shown_.Forget();
    for (;;) {
      Present(screen);
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, static_cast<int>(IdleWaitMs(screen))) == 0) continue;
      if (event.type == SDL_QUIT) return;
      if (event.type == SDL_KEYDOWN && event.key.repeat == 0 &&
          !IsModifierKey(event.key.keysym.sym))
        return;
      if (event.type == SDL_WINDOWEVENT) shown_.Forget();
    }
  }

  void WindowPixelSize(int& width, int& height) const {
    width = height = 0;
    if (renderer_ != nullptr) SDL_GetRendererOutputSize(renderer_, &width, &height);
  }
  const std::string& LastScreenshot() const { return lastScreenshot_; }

 private:
  int WindowScale() const {
    if (settings_.scale) return std::clamp(*settings_.scale, 1, 16);
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 2;
    // Leave room for the title bar.
    return std::max(1, std::min(usable.w / 320, (usable.h - 48) / 240));
  }

  void Render(const Screen& screen, const ScreenMoment& moment) {
    const bool text = screen.mode == VideoMode::Text;
    const int width = text ? Screen::kTextColumns * 8 : Screen::kWidth;
    const int height = text ? Screen::kTextRows * 16 : Screen::kHeight;
    pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (text) {
      DrawTextScreen(screen, moment, [this, width](int x, int y, Rgb c) {
        pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x)] = Argb(c);
      });
    } else {
      std::array<std::uint32_t, 16> colours{};
      for (std::size_t c = 0; c < colours.size(); ++c)
        colours[c] = Argb(PaletteValueToRgb(screen.palette[c]));
      for (std::size_t i = 0; i < screen.pixels.size(); ++i)
        pixels_[i] = colours[screen.pixels[i] & 15];
    }

    int outWidth = 0, outHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outWidth, &outHeight);
    const sdl::PictureLayout layout = sdl::LayoutPicture(outWidth, outHeight, width, height);
    if (layout.width <= 0 || layout.height <= 0) return;  // minimised
    // Only the rows that differ from the last frame are scaled and sent again, unless the
    // picture's size or place changed.
    bool whole = width != scaledSourceWidth_ || height != scaledSourceHeight_ ||
                 layout.width != scaler_.Width() || layout.height != scaler_.Height() ||
                 previous_.size() != pixels_.size();
    if (whole) {
      scaler_.Configure(width, height, layout);
      scaledSourceWidth_ = width;
      scaledSourceHeight_ = height;
      if (picture_ != nullptr) SDL_DestroyTexture(picture_);
      picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   layout.width, layout.height);
      if (picture_ == nullptr) return;
    }
    int first = 0, end = height;
    if (!whole) {
      const auto rowBytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
      auto rowDiffers = [&](int y) {
        const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        return std::memcmp(&pixels_[at], &previous_[at], rowBytes) != 0;
      };
      while (first < end && !rowDiffers(first)) ++first;
      while (end > first && !rowDiffers(end - 1)) --end;
    }
    previous_ = pixels_;
    const auto [outFirst, outEnd] = scaler_.Scale(pixels_, scaled_, first, end);
    if (outEnd > outFirst) {
      const SDL_Rect rows{0, outFirst, layout.width, outEnd - outFirst};
      SDL_UpdateTexture(
          picture_, &rows,
          &scaled_[static_cast<std::size_t>(outFirst) * static_cast<std::size_t>(layout.width)],
          layout.width * 4);
    }
    const SDL_Rect dest{layout.x, layout.y, layout.width, layout.height};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, picture_, nullptr, &dest);
    SDL_RenderPresent(renderer_);
  }

  void DestroyWindow() {
    if (window_ != nullptr) {
      // The user sees the window go at once. SDL wakes its own event wait by sending the window
      // a message over a second X connection; one may still be on its way from the last key,
      // and if the server handled it after the window was destroyed, Xlib would end the
      // program with an X error. The X server gets a moment to deliver it first.
      SDL_HideWindow(window_);
      SDL_PumpEvents();
      SDL_Delay(kWakeupSettleMs);
      SDL_PumpEvents();
    }
    if (picture_ != nullptr) SDL_DestroyTexture(picture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    picture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
  }

  void Handle(const SDL_Event& event, InputDevices& devices) {
    Keyboard& keyboard = devices.keyboard;
    Mouse& mouse = devices.mouse;
    switch (event.type) {
      case SDL_QUIT:
        devices.closeRequested = true;
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
            ReleasePointer(mouse);
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
            shown_.Forget();
            break;
          default:
            break;
        }
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        previous_.clear();  // the picture's texture is gone: build it again whole
        shown_.Forget();
        break;
      case SDL_KEYDOWN:
        HandleKeyDown(event.key, keyboard, mouse);
        break;
      case SDL_TEXTINPUT:
        if (suppressText_) {
          suppressText_ = false;
          break;
        }
        if (lastKeyWasRepeat_ && keyboard.FullForRepeats()) break;
        for (std::string& key : MapTextInput(event.text.text)) keyboard.Push(std::move(key));
        break;
      case SDL_MOUSEBUTTONDOWN:
        HandleButton(event.button, true, mouse);
        break;
      case SDL_MOUSEBUTTONUP:
        HandleButton(event.button, false, mouse);
        break;
      case SDL_MOUSEMOTION:
        pointer_.Move(event.motion.xrel, event.motion.yrel, mouse);
        break;
      default:
        break;
    }
  }

  void HandleKeyDown(const SDL_KeyboardEvent& key, Keyboard& keyboard, Mouse& mouse) {
    const KeyDown down = sdl::DescribeKeyDown(key.keysym.sym, key.keysym.scancode, key.keysym.mod);
    switch (FrontendKeyOf(down)) {
      case FrontendKey::ToggleFullscreen:
        if (key.repeat == 0) ToggleFullscreen();
        suppressText_ = true;
        return;
      case FrontendKey::Screenshot:
        if (key.repeat == 0) SaveScreenshot();
        return;
      case FrontendKey::ReleasePointer:
        ReleasePointer(mouse);
        return;
      case FrontendKey::None:
        break;
    }
    // The text the host produced for this very key is queued right behind it.
    SDL_Event next;
    const bool typesText =
        HostTextDecides(down) &&
        SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
        next.type == SDL_TEXTINPUT;
    const KeyPress press = MapKeyDown(down, typesText);
    suppressText_ = press.suppressesText;
    lastKeyWasRepeat_ = key.repeat != 0;
    if (!press.keyText) return;
    if (key.repeat != 0 && keyboard.FullForRepeats()) return;
    keyboard.Push(*press.keyText);
  }

  void HandleButton(const SDL_MouseButtonEvent& button, bool down, Mouse& mouse) {
    const int bit = ButtonBit(button.button);
    if (bit == 0) return;
    if (down && !pointer_.Grabbed()) {
      // The click that captures the pointer is the window's, not the program's.
      GrabPointer(bit);
      return;
    }
    pointer_.Button(bit, down, mouse, NowMs());
  }

  void GrabPointer(int capturingButtons) {
    if (SDL_SetRelativeMouseMode(SDL_TRUE) != 0) SDL_SetWindowGrab(window_, SDL_TRUE);
    pointer_.Grab(capturingButtons);
    SDL_SetWindowTitle(window_, kGrabbedTitle);
  }

  void ReleasePointer(Mouse& mouse) {
    if (!pointer_.Grabbed()) return;
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_SetWindowGrab(window_, SDL_FALSE);
    pointer_.Release(mouse);
    SDL_SetWindowTitle(window_, kTitle);
  }

  void ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (full) {
      SDL_SetWindowFullscreen(window_, 0);
      // Without a window manager nothing would give the window its old place and size back.
      if (windowed_.w > 0) {
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
      }
    } else {
      SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
      SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
      // SDL asks the window manager for fullscreen and from then on takes the window to be the
      // display's size; without a window manager nobody would make it so, and the picture would
      // be laid out for a window it is not drawn in. So the window is laid over the display first.
      SDL_Rect display{};
      const int index = SDL_GetWindowDisplayIndex(window_);
      if (SDL_GetDisplayBounds(index >= 0 ? index : 0, &display) == 0) {
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
      }
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    shown_.Forget();
  }

  void SaveScreenshot() {
    if (lastScreen_ == nullptr) return;
    namespace fs = std::filesystem;
    for (int n = 1; n <= 9999; ++n) {
      char name[32];
      std::snprintf(name, sizeof name, "kubrant-%04d.png", n);
      std::error_code ec;
      if (fs::exists(name, ec) || ec) continue;
      try {
        // Taken between the look and the write (another window in the same folder): next name.
        if (!WriteNewScreenshot(*lastScreen_, name)) continue;
        lastScreenshot_ = name;
        std::fprintf(stderr, "kubrant: screenshot saved as %s\n", name);
      } catch (const SnapshotError& e) {
        std::fprintf(stderr, "kubrant: %s\n", e.what());
      }
      return;
    }
    std::fprintf(stderr, "kubrant: no free screenshot name left in this folder\n");
  }

  HostSettings settings_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Rect windowed_{};             // the window's place and size before fullscreen
  SDL_Texture* picture_ = nullptr;  // the picture at its window size
  sdl::PictureScaler scaler_;
  int scaledSourceWidth_ = 0, scaledSourceHeight_ = 0;
  std::vector<std::uint32_t> previous_;  // the last frame's emulated pixels
  std::vector<std::uint32_t> scaled_;
  std::vector<std::uint32_t> pixels_;
  std::uint64_t startTicks_ = 0;

  const Screen* lastScreen_ = nullptr;
  ShownScreen shown_;

  bool suppressText_ = false;
  bool lastKeyWasRepeat_ = false;
  HostPointer pointer_;

  std::optional<AudioOut> audio_;
  std::string lastScreenshot_;
};

std::unique_ptr<SdlFrontend> SdlFrontend::Create(const HostSettings& settings) {
  // A bad script is reported before any window opens.
  std::optional<ScriptPlayer> script;
  if (settings.script) script = ScriptPlayer::Load(*settings.script);
  auto impl = std::make_unique<Impl>(settings);
  if (!impl->Open()) return nullptr;
  return std::unique_ptr<SdlFrontend>(
      new SdlFrontend(settings, std::move(script), std::move(impl)));
}

SdlFrontend::SdlFrontend(const HostSettings& settings, std::optional<ScriptPlayer> script,
                         std::unique_ptr<Impl> impl)
    : HostFrontend(settings, std::move(script), AfterScript::LiveInput), impl_(std::move(impl)) {}
SdlFrontend::~SdlFrontend() = default;

void SdlFrontend::Present(const Screen& screen) { impl_->Present(screen); }
void SdlFrontend::TakeHostEvents(InputDevices& devices) { impl_->Pump(devices); }
void SdlFrontend::WaitForHostEvent(std::uint32_t timeoutMs) {
  SDL_WaitEventTimeout(nullptr, static_cast<int>(timeoutMs));
}
std::uint64_t SdlFrontend::HostMs() { return impl_->NowMs(); }
void SdlFrontend::HostSleepMs(std::uint64_t ms) { impl_->Sleep(ms, LastPolledScreen()); }
void SdlFrontend::PlayTone(std::uint64_t hostStartMs, double frequencyHz, double durationMs) {
  impl_->QueueTone(hostStartMs, frequencyHz, durationMs);
}
std::uint32_t SdlFrontend::IdleWaitLimitMs(const Screen& screen) {
  return impl_->IdleWaitMs(screen);
}
void SdlFrontend::HostIdle() { impl_->MaintainAudio(); }
void SdlFrontend::KeepMessageUp(const Screen& screen) { impl_->ShowUntilDismissed(screen); }
void SdlFrontend::CloseHost() { impl_->Close(); }
void SdlFrontend::WindowPixelSize(int& width, int& height) const {
  impl_->WindowPixelSize(width, height);
}
const std::string& SdlFrontend::LastScreenshot() const { return impl_->LastScreenshot(); }

}  // namespace kubrant::platform
