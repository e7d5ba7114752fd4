#include "ui/win32/log_view.h"

#include <algorithm>
#include <cstring>

#include "ui/win32/view_protocol.h"
#include "ui/win32/window.h"

namespace win32ui {

namespace {

constexpr std::size_t kBatch = 1024;
// During a burst the view takes entries for at most this long per message, a few at a time,
// and then lets the rest of the queue have its turn, so the dialog stays responsive however
// fast the log grows (when it falls too far behind, the log's skip notice says so). The rest
// follows on a timer: a timer message comes only when the queue holds nothing else, so input
// and painting go first, where a message posted again at once would starve them.
constexpr std::size_t kChunk = 64;
constexpr auto kWakeBudget = std::chrono::milliseconds(5);
// The first entry after a quiet spell shows at once; while more keep coming, the view takes
// them on a timer of this period instead of a message for each, so a busy server costs the
// user-interface thread a few messages a second rather than one or more a request.
constexpr UINT kGatherMs = 30;
constexpr int kMaxRows = 10000;
constexpr int kCatchUpRounds = 1000;  // bounds a catch-up at a million entries
// Before the list is cleared or goes, it still takes what was logged, for whoever watches it,
// but after a burst not for longer than this: a slow quit or a frozen clearing would cost the
// user more than the watcher gains. What is left is reported as skipped.
constexpr auto kLastCatchUp = std::chrono::milliseconds(100);

}  // namespace

LogView::LogView(ui::LogList& log, HWND list, HWND form, UINT wakeMessage, LogSink& failures)
    : log_(log),
      failures_(failures),
      list_(list),
      form_(form),
      skippedMessage_(RegisterWindowMessageA(viewproto::kLogSkippedMessage)),
      addedMessage_(RegisterWindowMessageA(viewproto::kLogAddedMessage)) {
  // Rows as high as the font's text, as a list box of strings makes them.
  if (HDC dc = GetDC(list_)) {
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(list_, WM_GETFONT, 0, 0)));
    TEXTMETRICA metrics;
    if (GetTextMetricsA(dc, &metrics)) SendMessageA(list_, LB_SETITEMHEIGHT, 0, metrics.tmHeight);
    SelectObject(dc, old);
    ReleaseDC(list_, dc);
  }
  reader_ = std::make_unique<ui::LogReader>(
      log_,
      [this, wakeMessage] {
        if (!pending_.exchange(true)) PostMessageA(form_, wakeMessage, 0, 0);
      },
      ui::LogReader::Start::WithShown);
  firstRow_ = reader_->Position();
  CatchUp(Clock::time_point::max());
}

LogView::~LogView() {
  Guarded(failures_, "Protokoll", [&] {
    CatchUp(Clock::now() + kLastCatchUp);
    ReportSkipped(reader_->SkipAll());
  });
  reader_.reset();  // no wake-up posts to the form any more
  if (period_ != 0) KillTimer(form_, kTimer);
}

void LogView::Wake() {
  // Writers post no wake-up while pending_ holds: the timer takes what they append.
  bool more = false;
  const std::size_t taken = Take(kBatch, Clock::now() + kWakeBudget, more);
  if (taken == 0) {
    if (period_ != 0) KillTimer(form_, kTimer);
    period_ = 0;
    pending_ = false;
    // An entry appended since the take, while pending_ still held, posted nothing: look again.
    if (!reader_->Caught() && !pending_.exchange(true)) Tick(USER_TIMER_MINIMUM);
    return;
  }
  // Behind after a burst: the rest follows soon; else the next look after the gathering time.
  Tick(more ? USER_TIMER_MINIMUM : kGatherMs);
}

void LogView::Tick(UINT periodMs) {
  if (period_ == periodMs) return;
  period_ = SetTimer(form_, kTimer, periodMs, nullptr) != 0 ? periodMs : 0;
  // Without a timer the next append wakes the view again.
  if (period_ == 0) pending_ = false;
}

void LogView::CatchUp(Clock::time_point until) {
  bool more = true;
  for (int i = 0; i < kCatchUpRounds && more && Clock::now() < until; ++i) {
    Take(kBatch, until, more);
  }
}

void LogView::Clear() {
  // What was logged before the clearing still passes through the list once, so that every
  // entry reaches whoever watches the list box; then the list is emptied.
  CatchUp(Clock::now() + kLastCatchUp);
  ReportSkipped(reader_->SkipCleared());
  SendMessageA(list_, LB_RESETCONTENT, 0, 0);
  firstRow_ = reader_->Position();
  rows_ = 0;
}

LRESULT LogView::RowText(UINT msg, WPARAM row, LPARAM buffer) const {
  std::string text;
  if (row >= static_cast<WPARAM>(rows_) || !reader_->EntryAt(firstRow_ + row, text)) return LB_ERR;
  if (msg == LB_GETTEXT)
    std::memcpy(reinterpret_cast<char*>(buffer), text.c_str(), text.size() + 1);
  return static_cast<LRESULT>(text.size());
}

void LogView::Draw(const DRAWITEMSTRUCT& draw) const {
  // As a list box of strings draws its rows: the text one pixel in, the selection in the
  // highlight colours, the focus as a dotted frame. A row whose entry the log no longer holds
  // (the view is behind after a burst) stays empty until the view drops it.
  std::string text;
  if (draw.itemID != static_cast<UINT>(-1)) reader_->EntryAt(firstRow_ + draw.itemID, text);
  const bool selected = (draw.itemState & ODS_SELECTED) != 0;
  const COLORREF oldText =
      SetTextColor(draw.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  const COLORREF oldBack =
      SetBkColor(draw.hDC, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  ExtTextOutA(draw.hDC, draw.rcItem.left + 1, draw.rcItem.top, ETO_OPAQUE | ETO_CLIPPED,
              &draw.rcItem, text.c_str(), static_cast<UINT>(text.size()), nullptr);
  SetTextColor(draw.hDC, oldText);
  SetBkColor(draw.hDC, oldBack);
  if ((draw.itemState & ODS_FOCUS) != 0) DrawFocusRect(draw.hDC, &draw.rcItem);
}

int LogView::VisibleRows() const {
  RECT rc;
  GetClientRect(list_, &rc);
  int rowHeight = static_cast<int>(SendMessageA(list_, LB_GETITEMHEIGHT, 0, 0));
  return rowHeight > 0 ? std::max(1, static_cast<int>(rc.bottom - rc.top) / rowHeight) : 1;
}

std::size_t LogView::Take(std::size_t max, Clock::time_point until, bool& more) {
  const int top = static_cast<int>(SendMessageA(list_, LB_GETTOPINDEX, 0, 0));
  const int rows = VisibleRows();
  // Whoever sees the last line follows the new ones.
  const bool following = top + rows >= rows_;
  const std::size_t taken = AddBatches(max, until, more);
  if (taken == 0) return 0;
  // The oldest rows beyond the cap leave from the top: the rows now begin further on in the log.
  const int dropped = std::max(0, rows_ - kMaxRows);
  firstRow_ += static_cast<std::uint64_t>(dropped);
  rows_ -= dropped;
  SyncRows(dropped);
  const int want = following ? std::max(0, rows_ - rows) : std::max(0, top - dropped);
  if (static_cast<int>(SendMessageA(list_, LB_GETTOPINDEX, 0, 0)) != want) {
    SendMessageA(list_, LB_SETTOPINDEX, static_cast<WPARAM>(want), 0);
  }
  SendMessageA(list_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list_, nullptr, TRUE);
  return taken;
}

void LogView::SyncRows(int dropped) {
  const int selected = static_cast<int>(SendMessageA(list_, LB_GETCURSEL, 0, 0));
  if (static_cast<int>(SendMessageA(list_, LB_GETCOUNT, 0, 0)) != rows_) {
    SendMessageA(list_, LB_SETCOUNT, static_cast<WPARAM>(rows_), 0);
  }
  if (selected >= 0 && dropped > 0) {
    SendMessageA(list_, LB_SETCURSEL, static_cast<WPARAM>(std::max(-1, selected - dropped)), 0);
  }
}

std::size_t LogView::AddBatches(std::size_t max, Clock::time_point until, bool& more) {
  more = false;
  std::size_t taken = 0;
  while (taken < max) {
    const std::size_t want = std::min(kChunk, max - taken);
    std::uint64_t skipped = 0;
    const std::size_t count = reader_->NextInto(want, entries_, skipped);
    ReportSkipped(skipped);
    if (skipped > 0) {
      // The log has dropped every entry that the rows showed: they start again with this batch.
      SendMessageA(list_, LB_RESETCONTENT, 0, 0);
      firstRow_ = reader_->Position() - count;
      rows_ = 0;
    }
    if (count == 0) break;
    if (taken == 0) SendMessageA(list_, WM_SETREDRAW, FALSE, 0);  // one frame for the batch
    // The list box keeps none of the texts; whoever watches it reads them here.
    texts_.clear();
    for (std::size_t i = 0; i < count; ++i) texts_.push_back(entries_[i].c_str());
    SendMessageA(list_, addedMessage_, count, reinterpret_cast<LPARAM>(texts_.data()));
    rows_ += static_cast<int>(count);
    taken += count;
    more = count == want;
    if (!more || Clock::now() >= until) break;
  }
  return taken;
}

void LogView::ReportSkipped(std::uint64_t count) {
  if (count > 0) SendMessageA(list_, skippedMessage_, static_cast<WPARAM>(count), 0);
}

}  // namespace win32ui
