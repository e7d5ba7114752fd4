#pragma once
// Log entries packed one after the other into one buffer, for a batch that is written to the log
// as one append: a request's dozen lines then cost one allocation, not one each.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

class LogLines {
 public:
  // Adds one entry: the prefix followed by the text.
  void Add(std::string_view prefix, std::string_view text) {
    const auto size = static_cast<std::uint32_t>(prefix.size() + text.size());
    char length[sizeof size];
    std::memcpy(length, &size, sizeof size);
    bytes_.append(length, sizeof size).append(prefix).append(text);
  }
  bool Empty() const { return bytes_.empty(); }
  // Forgets the entries and keeps the buffer.
  void Clear() { bytes_.clear(); }
  void Reserve(std::size_t bytes) { bytes_.reserve(bytes); }

  // The entries in order, as views into the buffer.
  class Iterator {
   public:
    explicit Iterator(const char* at) : at_(at) {}
    std::string_view operator*() const { return {at_ + sizeof(std::uint32_t), Size()}; }
    Iterator& operator++() {
      at_ += sizeof(std::uint32_t) + Size();
      return *this;
    }
    bool operator!=(const Iterator& other) const { return at_ != other.at_; }

   private:
    std::size_t Size() const {
      std::uint32_t size;
      std::memcpy(&size, at_, sizeof size);
      return size;
    }
    const char* at_;
  };
  Iterator begin() const { return Iterator(bytes_.data()); }
  Iterator end() const { return Iterator(bytes_.data() + bytes_.size()); }

 private:
  std::string bytes_;  // each entry: its length (4 bytes), then its bytes
};
