#pragma once
// The platform's error numbers, named once, and the one exception that carries them to the
// error trap.

#include <stdexcept>
#include <string>

namespace kubrant::platform {

inline constexpr int kErrorInvalidArgument = 5;
inline constexpr int kErrorOutOfMemory = 7;
inline constexpr int kErrorPrinter = 27;
inline constexpr int kErrorFileNotFound = 53;
inline constexpr int kErrorDiskFull = 61;
inline constexpr int kErrorWriteProtected = 70;
inline constexpr int kErrorNotReady = 71;
inline constexpr int kErrorMediaError = 72;
inline constexpr int kErrorPathNotFound = 76;
// Faults in a data file's contents, numbered as a DOS program of the time would see them.
inline constexpr int kErrorOverflow = 6;             // a number beyond 16 bits
inline constexpr int kErrorSubscriptOutOfRange = 9;  // a value outside the table it indexes
// A fault inside the program itself, neither the disk's nor the user's.
inline constexpr int kErrorInternal = 51;

// A failed platform operation. Only the error trap catches it.
class PlatformError : public std::runtime_error {
 public:
  PlatformError(int number, std::string place)
      : std::runtime_error("error " + std::to_string(number) + " in " + place),
        number_(number),
        place_(std::move(place)) {}
  int Number() const { return number_; }
  const std::string& Place() const { return place_; }

 private:
  int number_;
  std::string place_;
};

[[noreturn]] inline void Raise(int number, std::string place) {
  throw PlatformError(number, std::move(place));
}

// Runs a step whose failure must not stop what runs it: a clean-up while an earlier error is on
// its way, or a step of the error trap itself. True when the step ran without a PlatformError;
// anything else it throws goes on.
template <typename Step>
bool Quietly(Step&& step) {
  try {
    step();
    return true;
  } catch (const PlatformError&) {
    return false;
  }
}

// The program ends (EndProgram, the quit question, the headless script running out). Not an
// error: main catches it and returns the status.
struct ProgramExit {
  int status = 0;
};

}  // namespace kubrant::platform
