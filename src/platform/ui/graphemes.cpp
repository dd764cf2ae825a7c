#include "platform/ui/graphemes.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <memory>

namespace q {

namespace {

// One character-boundary iterator per thread: opening one loads its rules.
UBreakIterator* iterator() {
  struct Close {
    void operator()(UBreakIterator* b) const { ubrk_close(b); }
  };
  thread_local std::unique_ptr<UBreakIterator, Close> it = [] {
    UErrorCode st = U_ZERO_ERROR;
    UBreakIterator* b = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &st);
    return std::unique_ptr<UBreakIterator, Close>(U_SUCCESS(st) ? b : nullptr);
  }();
  return it.get();
}

// Calls `each` with every boundary after the start, in order, until it returns false.
// Without the Unicode data each code point stands alone.
template <class F>
void walk(std::string_view s, F&& each) {
  UErrorCode st = U_ZERO_ERROR;
  UText* text = utext_openUTF8(nullptr, s.data(), static_cast<int64_t>(s.size()), &st);
  UBreakIterator* b = iterator();
  if (b && U_SUCCESS(st)) ubrk_setUText(b, text, &st);
  if (b && U_SUCCESS(st)) {
    ubrk_first(b);
    for (int32_t at = ubrk_next(b); at != UBRK_DONE; at = ubrk_next(b))
      if (!each(static_cast<std::size_t>(at))) break;
    // Let go of the text before it is closed.
    static const UChar empty[1] = {0};
    UErrorCode st2 = U_ZERO_ERROR;
    ubrk_setText(b, empty, 0, &st2);
  } else {
    for (std::size_t i = 1; i <= s.size(); ++i)
      if ((i == s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) && !each(i)) break;
  }
  utext_close(text);
}

}  // namespace

std::vector<std::size_t> grapheme_bounds(std::string_view s) {
  std::vector<std::size_t> out{0};
  walk(s, [&](std::size_t at) {
    out.push_back(at);
    return true;
  });
  return out;
}

std::size_t grapheme_count(std::string_view s) {
  std::size_t n = 0;
  walk(s, [&](std::size_t) {
    ++n;
    return true;
  });
  return n;
}

std::size_t grapheme_prefix(std::string_view s, std::size_t n) {
  if (n == 0) return 0;
  std::size_t end = s.size(), seen = 0;
  walk(s, [&](std::size_t at) {
    if (++seen < n) return true;
    end = at;
    return false;
  });
  return end;
}

}  // namespace q
