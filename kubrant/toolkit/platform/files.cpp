// Platform's file, directory and printer operations: DosFiles does the work, the printer
// device is chosen here by name.
#include <exception>

#include "kubrant/toolkit/platform/dos_files.h"
#include "kubrant/toolkit/platform/platform.h"
#include "kubrant/toolkit/platform/printer.h"

namespace kubrant::platform {

void Platform::OpenByteFile(std::string_view name, int n) { files_->OpenByteFile(name, n); }

void Platform::OpenInput(std::string_view name, int n) { files_->OpenInput(name, n); }

void Platform::OpenOutput(std::string_view name, int n) {
  if (!IsPrinterDevice(name)) {
    files_->OpenOutput(name, n);
    return;
  }
  const char* const place = "OpenOutput";
  // Before the printer makes its file, so a bad number leaves no empty print behind.
  files_->CheckFreeNumber(n, place);
  std::string folder;
  try {
    folder = files_->CurrentHostFolder();
  } catch (const PlatformError&) {
    // Nowhere to put the default print: the printer is not ready.
    Raise(kErrorPrinter, place);
  }
  // While a printer keeps the print waiting, the window still answers and shows the screen.
  auto keepAlive = [this] {
    frontend_.PumpEvents(devices_);
    frontend_.Present(screen_);
  };
  files_->OpenDevice(printer_->Open(folder, keepAlive), n, place);
}

std::string Platform::ReadBytes(int n, int count) { return files_->ReadBytes(n, count); }
double Platform::ReadNumberField(int n) { return files_->ReadNumberField(n); }
std::string Platform::ReadStringField(int n) { return files_->ReadStringField(n); }
std::string Platform::ReadLine(int n) { return files_->ReadLine(n); }
bool Platform::AtEnd(int n) { return files_->AtEnd(n); }
void Platform::WriteBytes(int n, std::string_view bytes) { files_->WriteBytes(n, bytes); }
void Platform::WriteText(int n, std::string_view text) { files_->WriteBytes(n, text, "WriteText"); }
std::int64_t Platform::FileLength(int n) { return files_->FileLength(n); }
void Platform::Seek(int n, std::int64_t position) { files_->Seek(n, position); }
void Platform::Flush(int n) { files_->Flush(n); }
void Platform::Close(int n) { files_->Close(n); }
void Platform::CloseAll() { files_->CloseAll(); }
int Platform::FreeFileNumber() { return files_->FreeFileNumber(); }
void Platform::DeleteFile(std::string_view name) { files_->DeleteFile(name); }
void Platform::RenameFile(std::string_view from, std::string_view to) {
  files_->RenameFile(from, to);
}
void Platform::OpenReplacement(std::string_view name, int n) { files_->OpenReplacement(name, n); }
void Platform::CommitFile(int n) { files_->CommitFile(n); }
std::string Platform::FindFirst(std::string_view pattern) { return files_->FindFirst(pattern); }
std::string Platform::FindNext() { return files_->FindNext(); }
std::string Platform::CurrentDirectory() { return files_->CurrentDirectory(); }
std::string Platform::DataFileName(std::string_view name) { return files_->DataFileName(name); }
void Platform::ChangeDrive(std::string_view drive) { files_->ChangeDrive(drive); }
void Platform::ChangeDirectory(std::string_view path) { files_->ChangeDirectory(path); }
void Platform::SetPrinterLineWidth(int width) { printer_->SetLineWidth(width); }
void Platform::SetPrinterModel(PrinterModel model) { printer_->SetModel(model); }

void Platform::EndProgram(int status) {
  // The system closed a DOS program's files at its end; a failure then has no one to tell.
  try {
    files_->CloseAll();
  } catch (const PlatformError&) {
  }
  throw ProgramExit{status};
}

}  // namespace kubrant::platform
