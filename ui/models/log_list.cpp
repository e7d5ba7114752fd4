#include "ui/models/log_list.h"

#include <algorithm>
#include <cstring>

namespace ui {

using Lock = std::lock_guard<std::recursive_mutex>;

LogList::LogList(Dialog& owner, const Layout& layout, std::size_t capacity)
    : Control(owner, layout), capacity_(std::max<std::size_t>(capacity, 1)) {}

std::uint64_t LogList::Oldest() const {
  return end_ > capacity_ ? end_ - capacity_ : 0;
}

std::uint64_t LogList::FirstShown() const {
  return std::max(Oldest(), cleared_);
}

void LogSlot::Set(std::string_view line) {
  size = line.size();
  if (line.size() <= kInline) {
    std::memcpy(text, line.data(), line.size());
    longer.reset();
  } else if (longer && longer->capacity() <= 2 * line.size()) {
    longer->assign(line);
  } else {
    longer = std::make_unique<std::string>(line);
  }
}

void LogList::Copy(std::string_view line) {
  if (ring_.size() < capacity_) {
    ring_.emplace_back();
  } else if (FirstShown() == Oldest() && selected_ >= 0) {
    // The oldest entry leaves; a selection stays on its entry (none when that one leaves).
    --selected_;
  }
  ring_[end_ % capacity_].Set(line);
  ++end_;
}

template <typename Lines>
void LogList::CopyAll(const Lines& lines) {
  Lock g(lock_);
  bool any = false;
  for (const auto& line : lines) {
    Copy(line);
    any = true;
  }
  if (!any) return;
  for (const auto& [id, wake] : wakes_) wake();
}

void LogList::Append(const std::string& line) {
  Lock g(lock_);
  Copy(line);
  for (const auto& [id, wake] : wakes_) wake();
}

void LogList::AppendAll(const std::vector<std::string>& lines) {
  CopyAll(lines);
}

void LogList::AppendAll(const LogLines& lines) {
  CopyAll(lines);
}

void LogList::Clear() {
  Lock g(lock_);
  cleared_ = end_;
  selected_ = -1;
  Notify(Change::What::Items);
}

std::vector<std::string> LogList::Items() const {
  Lock g(lock_);
  std::vector<std::string> items;
  items.reserve(static_cast<std::size_t>(end_ - FirstShown()));
  for (std::uint64_t s = FirstShown(); s < end_; ++s) items.emplace_back(At(s));
  return items;
}

int LogList::Count() const {
  Lock g(lock_);
  return static_cast<int>(end_ - FirstShown());
}

std::string LogList::Item(int index) const {
  Lock g(lock_);
  if (index < 0 || index >= Count()) return std::string();
  return std::string(At(FirstShown() + static_cast<std::uint64_t>(index)));
}

int LogList::Selected() const {
  Lock g(lock_);
  return selected_;
}

void LogList::SetSelected(int index) {
  Lock g(lock_);
  selected_ = index >= 0 && index < Count() ? index : -1;
  Notify(Change::What::Selection);
}

std::string LogList::SelectedText() const {
  Lock g(lock_);
  return selected_ >= 0 ? Item(selected_) : std::string();
}

int LogList::AddWake(Wake wake) {
  Lock g(lock_);
  wakes_.emplace_back(nextWake_, std::move(wake));
  return nextWake_++;
}

void LogList::RemoveWake(int id) {
  Lock g(lock_);
  wakes_.erase(
      std::remove_if(wakes_.begin(), wakes_.end(), [id](const auto& w) { return w.first == id; }),
      wakes_.end());
}

std::uint64_t LogList::BeginShown() const {
  Lock g(lock_);
  return FirstShown();
}

std::uint64_t LogList::End() const {
  Lock g(lock_);
  return end_;
}

LogBatch LogList::ReadFrom(std::uint64_t& from, std::size_t max) const {
  LogBatch batch;
  batch.entries.resize(ReadInto(from, max, batch.entries, batch.skipped));
  return batch;
}

std::size_t LogList::ReadInto(std::uint64_t& from, std::size_t max, std::vector<std::string>& into,
                              std::uint64_t& skipped) const {
  skipped = 0;
  Lock g(lock_);
  if (from < Oldest()) {
    skipped = Oldest() - from;
    from = Oldest();
  }
  const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(end_ - from, max));
  if (into.size() < n) into.resize(n);
  for (std::size_t i = 0; i < n; ++i) into[i].assign(At(from++));
  return n;
}

std::uint64_t LogList::SkipFrom(std::uint64_t& from, bool all) const {
  Lock g(lock_);
  const std::uint64_t to = all ? end_ : FirstShown();
  if (from >= to) return 0;
  const std::uint64_t skipped = to - from;
  from = to;
  return skipped;
}

bool LogList::EntryAt(std::uint64_t seq, std::string& text) const {
  Lock g(lock_);
  if (seq < Oldest() || seq >= end_) return false;
  text.assign(At(seq));
  return true;
}

LogReader::LogReader(LogList& log, std::function<void()> wake, Start start)
    : log_(log), wake_(log.AddWake(std::move(wake))) {
  next_ = start == Start::WithShown ? log_.BeginShown() : log_.End();
}

LogReader::~LogReader() {
  log_.RemoveWake(wake_);
}

LogBatch LogReader::Next(std::size_t max) {
  return log_.ReadFrom(next_, max);
}

}  // namespace ui
