// What FXPRINT sends to the printer: the LPT1 device as the BASIC runtime
// drives it (a column count, tabs, a line width of 80) and the printed
// layouts of a quick-disk, game and utility record.
//
// Everything sent is code page 437 bytes: the labels are UTF-8 here and are
// converted on the way out, record values are sent exactly as stored. Lines
// end with CR LF. Nothing is sent at the start or the end of a job.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "platform/dos_error.h"

namespace fx {

// The printer device with the runtime's column count: 0 at the start and
// after every CR; each byte of 32 or above adds 1, a backspace takes 1 away
// (not below 0), other control bytes (LF, 12, 14, ...) take no column. A
// byte that brings the column to 80 is followed by CR LF at once.
//
// Bytes go to the writer a line at a time; a writer's error ends the program
// through FatalError with its text ("Device timeout", "Out of paper", ...),
// what was written before staying printed. The status check answers as
// PrinterNotReady does: -1 when the printer reports a fault, else 0. The job
// end hands what was printed to the printer (a print queue or a printer
// program takes the job only then); a refusal ends the program through
// FatalError as a writer's error does.
class PrinterDevice {
 public:
  using Writer = std::function<DosError(std::string_view bytes)>;
  using StatusCheck = std::function<int()>;
  using JobEnd = std::function<DosError()>;
  static constexpr int kLineWidth = 80;

  // LPT1 through the platform (opened with the first byte) and the BIOS
  // printer status.
  PrinterDevice();
  // Without a job end, the writer's bytes count as printed once written.
  PrinterDevice(Writer writer, StatusCheck not_ready, JobEnd end_job = nullptr);

  // -1 when the printer reports a fault, 0 when it is ready.
  int NotReady() const { return not_ready_(); }

  // Hands what was printed so far to the printer as one job.
  void EndJob();

  // Bytes as they are (code page 437), with the column and width rules.
  void Send(std::string_view cp437);
  // A UTF-8 text of our own, converted to code page 437.
  void SendText(std::string_view utf8);
  // Moves to column n (from 1): blanks up to column n - 1; nothing when
  // already there; past it, a new line first and then n - 1 blanks.
  void TabTo(int column);
  // CR LF; the line goes to the printer.
  void EndLine();

  int column() const { return column_; }

 private:
  void Flush();

  Writer writer_;
  StatusCheck not_ready_;
  JobEnd end_job_;
  int column_ = 0;
  std::string pending_;  // bytes of the line not yet handed to the writer
};

// A record printed by name, or one record of a print-all (the games and
// utilities layouts then end with one more empty line).
enum class PrintForm { OneRecord, PrintAll };

// Sends one record of the quick-disk, games or utilities catalogue in its
// printed layout; `texts` are its K lines as stored. The loaned-disks
// catalogue has no printed layout and sends nothing.
void PrintRecord(PrinterDevice& printer, CatalogueId catalogue, std::span<const std::string> texts,
                 PrintForm form);

// A line holding only the form feed (0Ch CR LF).
void PrintFormFeedLine(PrinterDevice& printer);
// An empty line (CR LF).
void PrintEmptyLine(PrinterDevice& printer);

}  // namespace fx
