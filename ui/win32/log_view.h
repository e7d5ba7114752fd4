#pragma once
// The activity log's view: the configuration dialog's Out list box, fed from the log model by a
// reader on the user-interface thread in batches, so that no worker waits for the dialog and a
// burst of lines never freezes it. Appending neither selects nor scrolls: a user who looks at
// the end keeps following the new lines, anyone who scrolled up stays where they are. The list
// box keeps only the number of its rows (a no-data list box): row i is log entry firstRow_ + i,
// which the view draws and reads from the log.
#include <windows.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "base/log_sink.h"
#include "ui/models/log_list.h"
#include "ui/win32/view_protocol.h"

namespace win32ui {

class LogView {
 public:
  using Clock = std::chrono::steady_clock;

  // Fills `list` with what the log holds and wakes `form` by `wakeMessage` when more comes; its
  // own failures go to `failures`.
  LogView(ui::LogList& log, HWND list, HWND form, UINT wakeMessage, LogSink& failures);
  // What was logged until now still reaches the list, and so whoever watches it.
  ~LogView();
  LogView(const LogView&) = delete;
  LogView& operator=(const LogView&) = delete;

  // The form's wake-up message or its timer: takes a batch; while entries keep coming, the
  // timer takes the next ones, and it stops when a look finds none.
  void Wake();
  bool OwnsTimer(WPARAM id) const { return id == kTimer; }
  // Takes what the log holds until it is all in or the time is up.
  void CatchUp(Clock::time_point until);
  // Empties the list once the log has been emptied.
  void Clear();
  // LB_GETTEXT or LB_GETTEXTLEN of the list box: the row's entry, LB_ERR for no row.
  LRESULT RowText(UINT msg, WPARAM row, LPARAM buffer) const;
  // WM_DRAWITEM of the list box.
  void Draw(const DRAWITEMSTRUCT& draw) const;
  bool IsLogEmpty() const { return log_.Count() == 0; }

  static constexpr UINT_PTR kTimer = viewproto::kLogTimerId;

 private:
  // Takes up to max entries in one redraw frame, stopping early once the time is past until;
  // more tells whether entries may still wait.
  std::size_t Take(std::size_t max, Clock::time_point until, bool& more);
  std::size_t AddBatches(std::size_t max, Clock::time_point until, bool& more);
  // The list box's rows follow rows_, the selection staying on its entry; dropped rows have left
  // from the top.
  void SyncRows(int dropped);
  // Tells whoever watches the list that it will not see `count` entries.
  void ReportSkipped(std::uint64_t count);
  // Runs the timer with this period (a change only when it differs).
  void Tick(UINT periodMs);
  int VisibleRows() const;

  ui::LogList& log_;
  LogSink& failures_;
  HWND list_;
  HWND form_;
  UINT skippedMessage_;
  UINT addedMessage_;
  // Set by the first append after the view has looked and found nothing: that append posts the
  // wake-up; later ones leave it to the wake-up or the timer.
  std::atomic<bool> pending_{false};
  UINT period_ = 0;             // the timer's period, 0 while it is off
  std::uint64_t firstRow_ = 0;  // the log entry of the list box's first row
  int rows_ = 0;                // the rows the list box is to have
  std::unique_ptr<ui::LogReader> reader_;
  // Kept from batch to batch: entries are copied into buffers the view already has.
  std::vector<std::string> entries_;
  std::vector<const char*> texts_;
};

}  // namespace win32ui
