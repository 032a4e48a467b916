// Reading manifest.json: a small JSON reader for the one shape the manifest
// has, and the checks of its names, sizes and sequence.
#include "app/web/show_manifest.h"

#include <cstdlib>
#include <limits>
#include <set>

namespace rv3 {
namespace {

// A JSON value with the line it starts on.
struct Json {
  struct Member;  // completed below: a vector may hold a type not yet complete, a pair may not
  enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
  int line = 1;
  bool boolean = false;
  double number = 0;
  std::string text;  // a string's value, or a number as written
  std::vector<Json> items;
  std::vector<Member> members;
};

struct Json::Member {
  std::string name;
  Json value;
};

struct JsonError {
  int line;
  std::string what;
};

class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : s_(text) {}

  Json Document() {
    Json v = Value(0);
    Space();
    if (i_ < s_.size()) Fail("text after the manifest's object");
    return v;
  }

 private:
  static constexpr int kDeepest = 16;

  [[noreturn]] void Fail(const std::string& what) { throw JsonError{line_, what}; }

  void Space() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r' || s_[i_] == '\n')) {
      if (s_[i_] == '\n') ++line_;
      ++i_;
    }
  }

  bool Take(char c) {
    Space();
    if (i_ < s_.size() && s_[i_] == c) return ++i_, true;
    return false;
  }

  void Expect(char c, const char* where) {
    if (!Take(c)) Fail(std::string("'") + c + "' expected " + where);
  }

  bool Word(std::string_view w) {
    if (s_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }

  Json Value(int depth) {
    if (depth > kDeepest) Fail("nested too deeply");
    Space();
    Json v;
    v.line = line_;
    if (i_ >= s_.size()) Fail("the text ends where a value was expected");
    const char c = s_[i_];
    if (c == '{') {
      ++i_;
      v.kind = Json::Kind::Object;
      if (Take('}')) return v;
      do {
        Space();
        if (i_ >= s_.size() || s_[i_] != '"') Fail("a member name in double quotes expected");
        std::string key = String();
        Expect(':', "after a member name");
        v.members.push_back({std::move(key), Value(depth + 1)});
      } while (Take(','));
      Expect('}', "at the end of an object");
    } else if (c == '[') {
      ++i_;
      v.kind = Json::Kind::Array;
      if (Take(']')) return v;
      do v.items.push_back(Value(depth + 1));
      while (Take(','));
      Expect(']', "at the end of a list");
    } else if (c == '"') {
      v.kind = Json::Kind::String;
      v.text = String();
    } else if (Word("true") || Word("false")) {
      v.kind = Json::Kind::Bool;
      v.boolean = c == 't';
    } else if (Word("null")) {
      v.kind = Json::Kind::Null;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      v.kind = Json::Kind::Number;
      const size_t start = i_;
      while (i_ < s_.size() && std::string_view("+-.eE0123456789").find(s_[i_]) != std::string_view::npos)
        ++i_;
      v.text = std::string(s_.substr(start, i_ - start));
      char* end = nullptr;
      v.number = std::strtod(v.text.c_str(), &end);
      if (end != v.text.c_str() + v.text.size()) Fail("not a number: " + v.text);
    } else {
      Fail(std::string("unexpected character '") + c + "'");
    }
    return v;
  }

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

const Json* Member(const Json& object, std::string_view name) {
  for (const auto& [key, value] : object.members)
    if (key == name) return &value;
  return nullptr;
}

// A whole number from 0 to `most`, written without fraction or exponent.
bool WholeNumber(const Json& v, uint64_t most, uint64_t& out) {
  if (v.kind != Json::Kind::Number || v.text.empty()) return false;
  if (v.text.find_first_not_of("0123456789") != std::string::npos) return false;
  if (v.text.size() > 1 && v.text[0] == '0') return false;
  if (v.text.size() > 19) return false;
  out = std::strtoull(v.text.c_str(), nullptr, 10);
  return out <= most;
}

}  // namespace

std::string ManifestNameProblem(std::string_view name) {
  if (name.empty()) return "an empty file name";
  if (name.front() == '/') return "an absolute file name";
  size_t start = 0;
  while (true) {
    const size_t slash = name.find('/', start);
    const std::string_view part =
        name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
    if (part == "..") return "a file name that climbs out of the show's folder";
    if (part.empty() || part == ".") return "a file name with an empty or \".\" part";
    for (char c : part) {
      if (c == '\\' || c == ':') return "a file name with a backslash or a colon";
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "a file name with a control character";
    }
    if (slash == std::string_view::npos) return "";
    start = slash + 1;
  }
}

std::string ParseShowManifest(std::string_view text, const std::string& file, ShowManifest& out) {
  auto at = [&file](int line, const std::string& what) {
    return file + ":" + std::to_string(line) + ": " + what;
  };
  Json doc;
  try {
    doc = JsonReader(text).Document();
  } catch (const JsonError& e) {
    return at(e.line, e.what);
  }
  if (doc.kind != Json::Kind::Object) return at(doc.line, "the manifest is not a JSON object");
  const Json* format = Member(doc, "format");
  uint64_t number = 0;
  if (!format) return at(doc.line, "no \"format\"");
  if (!WholeNumber(*format, std::numeric_limits<int>::max(), number) || number != kManifestFormat)
    return at(format->line, "format " + format->text + " is not " + std::to_string(kManifestFormat));
  ShowManifest m;
  if (const Json* seq = Member(doc, "sequence")) {
    if (!WholeNumber(*seq, 254, number))
      return at(seq->line, "\"sequence\" must be a sequence number 0 to 254");
    m.Sequence = static_cast<int>(number);
  }
  const Json* files = Member(doc, "files");
  if (!files || files->kind != Json::Kind::Array)
    return at(files ? files->line : doc.line, "no \"files\" list");
  std::set<std::string> seen;
  for (const Json& entry : files->items) {
    if (entry.kind != Json::Kind::Object) return at(entry.line, "a file entry is not an object");
    const Json* name = Member(entry, "name");
    const Json* size = Member(entry, "size");
    if (!name || name->kind != Json::Kind::String) return at(entry.line, "a file entry without a \"name\"");
    if (std::string why = ManifestNameProblem(name->text); !why.empty())
      return at(name->line, "\"" + name->text + "\" is refused: " + why);
    if (!size || !WholeNumber(*size, uint64_t{1} << 40, number))
      return at(size ? size->line : entry.line, "\"" + name->text + "\" has no size in bytes");
    if (!seen.insert(name->text).second) return at(name->line, "\"" + name->text + "\" is listed twice");
    m.Files.push_back({name->text, number});
  }
  out = std::move(m);
  return "";
}

}  // namespace rv3
