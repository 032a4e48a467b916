// Reading JSON text with the line of each value, and quoting a string.
#include "app/web/json_text.h"

#include <cstdlib>

namespace rv3 {
namespace {

// Carries a failure out of any depth of the recursive reader up to ReadJson, with the line the
// reader had reached when it stopped.
struct JsonError {
  int line;
  std::string what;
};

// A recursive-descent reader over a view of the text: i_ is the next character and line_ counts
// the newlines passed. Each value records its line after leading blanks are skipped, so it names
// the line the value itself starts on.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : s_(text) {}

  // The top value is read at depth 0, and only blanks may follow it, so "[1] x" fails on the x.
  JsonValue Document() {
    JsonValue v = Value(0);
    Space();
    if (i_ < s_.size()) Fail("text after the end of the document");
    return v;
  }

 private:
  // Value refuses a depth above this. The top value is depth 0 and each object member or list item
  // is one deeper, so a value at depth 17 is refused, which bounds the recursion.
  static constexpr int kDeepest = 16;

  [[noreturn]] void Fail(const std::string& what) { throw JsonError{line_, what}; }

  void Space() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r' || s_[i_] == '\n')) {
      if (s_[i_] == '\n') ++line_;
      ++i_;
    }
  }

  // Skips blanks first, so punctuation may follow whitespace; it consumes `c` only when it
  // matches.
  bool Take(char c) {
    Space();
    if (i_ < s_.size() && s_[i_] == c) return ++i_, true;
    return false;
  }

  void Expect(char c, const char* where) {
    if (!Take(c)) Fail(std::string("'") + c + "' expected " + where);
  }

  // Skips no blanks itself; Value calls it after its own Space.
  bool Word(std::string_view w) {
    if (s_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }

  JsonValue Value(int depth) {
    if (depth > kDeepest) Fail("nested too deeply");
    Space();
    JsonValue v;
    v.Line = line_;
    if (i_ >= s_.size()) Fail("the text ends where a value was expected");
    const char c = s_[i_];
    // An empty object returns at once. Otherwise members repeat while a comma follows, and members
    // with the same name are all kept, in order.
    if (c == '{') {
      ++i_;
      v.Kind = JsonValue::Type::Object;
      if (Take('}')) return v;
      do {
        Space();
        if (i_ >= s_.size() || s_[i_] != '"') Fail("a member name in double quotes expected");
        std::string key = String();
        Expect(':', "after a member name");
        v.Members.push_back({std::move(key), Value(depth + 1)});
      } while (Take(','));
      Expect('}', "at the end of an object");
    } else if (c == '[') {
      ++i_;
      v.Kind = JsonValue::Type::Array;
      if (Take(']')) return v;
      do v.Items.push_back(Value(depth + 1));
      while (Take(','));
      Expect(']', "at the end of a list");
    } else if (c == '"') {
      v.Kind = JsonValue::Type::String;
      v.Text = String();
    } else if (Word("true") || Word("false")) {
      v.Kind = JsonValue::Type::Bool;
      v.Boolean = c == 't';
    } else if (Word("null")) {
      v.Kind = JsonValue::Type::Null;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      v.Kind = JsonValue::Type::Number;
      const size_t start = i_;
      while (i_ < s_.size() && std::string_view("+-.eE0123456789").find(s_[i_]) != std::string_view::npos)
        ++i_;
      v.Text = std::string(s_.substr(start, i_ - start));
      char* end = nullptr;
      v.Number = std::strtod(v.Text.c_str(), &end);
      if (end != v.Text.c_str() + v.Text.size()) Fail("not a number: " + v.Text);
    } else {
      Fail(std::string("unexpected character '") + c + "'");
    }
    return v;
  }

  // Encodes a code point in one to four bytes; for example 0xE9 gives 0xC3 0xA9.
  void Utf8(uint32_t code, std::string& out) {
    if (code < 0x80) {
      out += char(code);
    } else if (code < 0x800) {
      out += char(0xC0 | (code >> 6)), out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += char(0xE0 | (code >> 12)), out += char(0x80 | ((code >> 6) & 0x3F)),
          out += char(0x80 | (code & 0x3F));
    } else {
      out += char(0xF0 | (code >> 18)), out += char(0x80 | ((code >> 12) & 0x3F));
      out += char(0x80 | ((code >> 6) & 0x3F)), out += char(0x80 | (code & 0x3F));
    }
  }

  // Reads exactly four hex digits of either case; too few remaining characters or a non-hex digit
  // fail.
  uint32_t Hex4() {
    if (i_ + 4 > s_.size()) Fail("a \\u escape needs four hex digits");
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
      const char h = s_[i_++];
      v <<= 4;
      if (h >= '0' && h <= '9')
        v |= uint32_t(h - '0');
      else if (h >= 'a' && h <= 'f')
        v |= uint32_t(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F')
        v |= uint32_t(h - 'A' + 10);
      else
        Fail("a \\u escape needs four hex digits");
    }
    return v;
  }

  // Called with i_ on the opening quote; returns the decoded text with i_ after the closing quote.
  // Raw bytes below 0x20 are refused, and other bytes, UTF-8 included, pass through unchanged.
  std::string String() {
    ++i_;  // the opening quote
    std::string out;
    while (true) {
      if (i_ >= s_.size()) Fail("a string is not closed");
      const char c = s_[i_++];
      if (c == '"') return out;
      if (static_cast<unsigned char>(c) < 0x20) Fail("a control character in a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (i_ >= s_.size()) Fail("a string is not closed");
      const char e = s_[i_++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          uint32_t code = Hex4();
          if (code >= 0xD800 && code < 0xDC00 && s_.substr(i_, 2) == "\\u") {
            i_ += 2;
            const uint32_t low = Hex4();
            if (low < 0xDC00 || low >= 0xE000) Fail("a \\u escape pairs a high surrogate with no low one");
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          }
          Utf8(code, out);
          break;
        }
        default:
          Fail(std::string("unknown escape \\") + e);
      }
    }
  }

  std::string_view s_;
  size_t i_ = 0;
  int line_ = 1;
};

}  // namespace

// A linear search that returns the first member of that name.
const JsonValue* JsonValue::Find(std::string_view name) const {
  for (const Member& m : Members)
    if (m.Name == name) return &m.Value;
  return nullptr;
}

// Only plain digits qualify, so "-1", "1.0", "1e3" and "01" are refused. At most 19 digits are
// taken, and those always fit in uint64_t, whose largest value has 20; only then is the value
// compared with `most`.
bool JsonValue::WholeNumber(uint64_t most, uint64_t& out) const {
  if (Kind != Type::Number || Text.empty()) return false;
  if (Text.find_first_not_of("0123456789") != std::string::npos) return false;
  if (Text.size() > 1 && Text[0] == '0') return false;
  if (Text.size() > 19) return false;
  out = std::strtoull(Text.c_str(), nullptr, 10);
  return out <= most;
}

// `out` is assigned only when the whole text reads. On failure it stays as it was, and the line
// and message come back.
JsonProblem ReadJson(std::string_view text, JsonValue& out) {
  try {
    out = JsonReader(text).Document();
  } catch (const JsonError& e) {
    return {e.line, e.what};
  }
  return {};
}

std::string JsonQuoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      static const char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[(c >> 4) & 0xF];
      out += kHex[c & 0xF];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace rv3
