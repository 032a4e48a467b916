// JSON text, read and written: a small reader of the whole grammar that keeps
// the line each value starts on (for messages that name it), and the quoting
// of a string. What a document must hold is left to its readers
// (show_manifest checks the manifest's members).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rv3 {

struct JsonValue {
  struct Member;  // completed below: a vector may hold a type not yet complete, a pair may not
  enum class Type { Null, Bool, Number, String, Array, Object };
  Type Kind = Type::Null;
  int Line = 1;
  bool Boolean = false;
  double Number = 0;
  std::string Text;  // a string's value, or a number as written
  std::vector<JsonValue> Items;
  std::vector<Member> Members;

  // An object's member of that name, or nullptr.
  const JsonValue* Find(std::string_view name) const;
  // True when this is a whole number from 0 to `most`, written without sign,
  // fraction, exponent or leading zero; `out` gets it.
  bool WholeNumber(uint64_t most, uint64_t& out) const;
};

struct JsonValue::Member {
  std::string Name;
  JsonValue Value;
};

struct JsonProblem {
  int Line = 0;
  std::string What;  // empty: the text read
};

// Reads one JSON value filling the whole text (blanks aside).
JsonProblem ReadJson(std::string_view text, JsonValue& out);

// `text` as a JSON string, quotes included; control characters escaped.
std::string JsonQuoted(std::string_view text);

}  // namespace rv3
