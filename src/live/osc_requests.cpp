// The OSC address space, read into requests.
#include "live/osc_requests.h"

#include <array>
#include <cmath>

#include "core/param_model.h"

namespace rv3 {

namespace {

// Indexed by the value of OscRefusal, so its eight names stay in the enum's order and its size
// matches kOscRefusalKinds.
constexpr std::array<std::string_view, kOscRefusalKinds> kRefusalNames = {
    "none",  "malformed packet", "wrong type", "unknown address", "no such parameter", "value not finite",
    "flood", "not applied"};

// Each prefix ends in '/', so what follows it is the parameter name: "/rv3/param/clear_colour_red"
// leaves "clear_colour_red".
constexpr std::string_view kParam = "/rv3/param/", kOsc = "/rv3/osc/", kGet = "/rv3/get/";

// OSC's 32- and 64-bit integer and float tags; a string or any other tag is not a number here.
bool Numeric(char tag) { return tag == 'i' || tag == 'h' || tag == 'f' || tag == 'd'; }

OscRequest Refuse(OscRefusal kind, std::string why) {
  OscRequest r;
  r.Refusal = kind;
  r.Why = std::move(why);
  return r;
}

OscRequest Act(ControlVerb verb, int parameter = -1, double value = 0, double value2 = 0) {
  OscRequest r;
  r.What = OscRequest::Kind::Action;
  r.Action = {verb, parameter, value, value2};
  return r;
}

// The message's arguments are `count` numbers (any of i h f d), all finite.
OscRefusal Numbers(const OscMessage& m, std::size_t count) {
  // The argument count is checked on the type tags, and every tag is checked before any value, so
  // a NaN float gives NotFinite only when the count and all tags are right.
  if (m.Types.size() != count) return OscRefusal::WrongType;
  for (char t : m.Types)
    if (!Numeric(t)) return OscRefusal::WrongType;
  for (double n : m.Numbers)
    if (!std::isfinite(n)) return OscRefusal::NotFinite;
  return OscRefusal::None;
}

bool Whole(double n) { return n == std::floor(n) && std::abs(n) < 1e9; }

}  // namespace

// `kind` must be one of the eight enum values, or the index falls outside the table.
std::string_view OscRefusalName(OscRefusal kind) { return kRefusalNames[static_cast<int>(kind)]; }

std::string OscParamName(const std::string& label) {
  // A tagged label drops its tag and the space after it: "byte clear colour red" becomes "clear
  // colour red", then "clear_colour_red".
  std::string name = TypeTagOf(label) == TypeTag::None ? label : label.substr(label.size() > 4 ? 5 : 4);
  for (char& c : name)
    if (c == ' ') c = '_';
  return name;
}

int OscParamIndex(const TScene1ParamBorders& borders, std::string_view name) {
  // Each label is renamed on every call; the first match wins, so two labels giving the same name
  // both resolve to the lower index.
  for (int i = 0; i < kParamCount; ++i)
    if (OscParamName(borders[i].Label) == name) return i;
  return -1;
}

OscRequest ReadOscRequest(const OscMessage& m, const TScene1ParamBorders& borders) {
  const std::string_view path = m.Path;
  const auto expect = [&](std::size_t count) { return Numbers(m, count); };
  const auto named = [&](std::string_view prefix) {
    return OscParamIndex(borders, path.substr(prefix.size()));
  };
  OscRefusal bad = OscRefusal::None;
  // Reads `bad` by reference, so it reports whatever refusal was stored into `bad` just before,
  // with the path and type tags as the reason.
  const auto refusedArgs = [&] { return Refuse(bad, std::string(path) + " " + m.Types); };

  if (path.starts_with(kGet)) {
    // A get takes no arguments; any argument at all refuses it as WrongType.
    if (!m.Types.empty()) return Refuse(OscRefusal::WrongType, std::string(path) + " " + m.Types);
    // Time is matched before parameter names, so a parameter whose name were "time" could not be
    // read through get.
    if (path == "/rv3/get/time") {
      OscRequest r;
      r.What = OscRequest::Kind::GetTime;
      return r;
    }
    const int i = named(kGet);
    if (i < 0) return Refuse(OscRefusal::NoSuchParameter, std::string(path));
    OscRequest r;
    r.What = OscRequest::Kind::GetParam;
    r.Parameter = i;
    return r;
  }
  if (path.starts_with(kParam) || path.starts_with(kOsc)) {
    const bool base = path.starts_with(kParam);
    // A base value takes one number and the oscillators two; the arguments are checked before the
    // name, so a bad argument list is refused even for an unknown name.
    if ((bad = expect(base ? 1 : 2)) != OscRefusal::None) return refusedArgs();
    const int i = named(base ? kParam : kOsc);
    if (i < 0) return Refuse(OscRefusal::NoSuchParameter, std::string(path));
    return base ? Act(ControlVerb::SetBase, i, m.Numbers[0])
                : Act(ControlVerb::SetOscillators, i, m.Numbers[0], m.Numbers[1]);
  }
  if (path == "/rv3/param") {
    if ((bad = expect(2)) != OscRefusal::None) return refusedArgs();
    // The index must be whole and in 0 to kParamCount-1: 3.5, -1 or kParamCount are all refused as
    // NoSuchParameter.
    if (!Whole(m.Numbers[0]) || m.Numbers[0] < 0 || m.Numbers[0] >= kParamCount)
      return Refuse(OscRefusal::NoSuchParameter, "/rv3/param " + std::to_string(m.Numbers[0]));
    return Act(ControlVerb::SetBase, static_cast<int>(m.Numbers[0]), m.Numbers[1]);
  }
  if (path == "/rv3/preset" || path == "/rv3/morph") {
    const bool morph = path == "/rv3/morph";
    // A morph may name where it starts: 0 the next beat (by default), 1 the next bar.
    const std::size_t count = morph && m.Types.size() == 3 ? 3 : morph ? 2 : 1;
    if ((bad = expect(count)) != OscRefusal::None) return refusedArgs();
    if (!Whole(m.Numbers[0]))
      return Refuse(OscRefusal::WrongType, std::string(path) + " needs a preset number");
    const int n = static_cast<int>(m.Numbers[0]);
    // "/rv3/morph 2 8" gives preset 2 over 8 beats with a start value of 0; a preset load leaves
    // both values 0.
    return morph ? Act(ControlVerb::Morph, n, m.Numbers[1], count == 3 ? m.Numbers[2] : 0)
                 : Act(ControlVerb::LoadPreset, n);
  }
  struct Simple {
    std::string_view path;
    ControlVerb verb;
    std::size_t count;
  };
  // Exact paths with their verb and argument count; the first number fills Value, the second
  // Value2, and any missing one is 0.
  static constexpr std::array<Simple, 9> kSimple = {{{"/rv3/time", ControlVerb::Jump, 1},
                                                     {"/rv3/pause", ControlVerb::Pause, 1},
                                                     {"/rv3/loop", ControlVerb::Loop, 2},
                                                     {"/rv3/tempo", ControlVerb::Tempo, 1},
                                                     {"/rv3/tap", ControlVerb::Tap, 0},
                                                     {"/rv3/random", ControlVerb::Randomise, 0},
                                                     {"/rv3/clear", ControlVerb::ClearOverrides, 0},
                                                     {"/rv3/wholeshow", ControlVerb::WholeShow, 1},
                                                     {"/rv3/record", ControlVerb::Record, 1}}};
  for (const Simple& s : kSimple) {
    if (path != s.path) continue;
    if ((bad = expect(s.count)) != OscRefusal::None) return refusedArgs();
    // "/rv3/loop a b" gives Loop with a and b; "/rv3/tap" with no argument gives Tap with both
    // values 0.
    return Act(s.verb, -1, s.count > 0 ? m.Numbers[0] : 0, s.count > 1 ? m.Numbers[1] : 0);
  }
  // No prefix and no exact path matched.
  return Refuse(OscRefusal::UnknownAddress, std::string(path));
}

}  // namespace rv3
