// The call log, object ids and failure rules of the recording backend.
#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/gfx/recording/recording.h"

namespace rv3::gfx::recording {
namespace {

// Whole numbers below 1e15 print without a fraction, 3.0 as "3"; anything else, such as 0.5 or
// NaN, uses up to nine significant digits.
std::string Number(double v) {
  char buf[40];
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) {
    std::snprintf(buf, sizeof buf, "%.0f", v);
  } else {
    std::snprintf(buf, sizeof buf, "%.9g", v);
  }
  return buf;
}

}  // namespace

std::string Call::ToString() const {
  std::string s = "#";
  s.append(std::to_string(object)).append(" ").append(name).append("(");
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) s += ", ";
    s += Number(args[i]);
  }
  s += ")";
  // Only failures show a result, as " -> 0x" with eight hex digits, so a successful call reads
  // like "#5 Sprite.Begin()".
  if (FAILED(result)) {
    char buf[24];
    std::snprintf(buf, sizeof buf, " -> 0x%08X", static_cast<unsigned>(result));
    s += buf;
  }
  return s;
}

std::vector<Call> Recorder::CallsNamed(std::string_view name) const {
  std::vector<Call> out;
  for (const Call& c : calls_)
    if (c.name == name) out.push_back(c);
  return out;
}

size_t Recorder::Count(std::string_view name) const {
  size_t n = 0;
  for (const Call& c : calls_) n += c.name == name;
  return n;
}

std::vector<std::string> Recorder::Names() const {
  std::vector<std::string> out;
  out.reserve(calls_.size());
  for (const Call& c : calls_) out.push_back(c.name);
  return out;
}

std::string Recorder::Text() const {
  std::string s;
  for (const Call& c : calls_) s += c.ToString() + "\n";
  return s;
}

uint64_t Recorder::IdOf(const RefCounted* object) const {
  auto it = live_.find(object);
  // Returns 0 for an object that is not registered or has been unregistered.
  return it == live_.end() ? 0 : it->second;
}

void Recorder::FailCall(std::string name, int nth, HRESULT result) {
  // With nth 0 every later call of this name fails; with nth n only the nth matching call after
  // this point fails, and the rule is then removed.
  rules_.push_back({std::move(name), nth, 0, result});
}

uint64_t Recorder::Register(const RefCounted* object) {
  uint64_t id = nextId_++;
  live_[object] = id;
  return id;
}

void Recorder::Unregister(const RefCounted* object, uint64_t id) {
  auto it = live_.find(object);
  // The id must match, so a destroyed object does not unregister a newer one that was registered
  // at the same address.
  if (it != live_.end() && it->second == id) live_.erase(it);
}

size_t Recorder::Log(std::string name, uint64_t object, std::vector<double> args) {
  HRESULT result = D3D_OK;
  for (Rule& r : rules_) {
    if (r.name != name) continue;
    // Every matching rule counts the call, but only the first rule that applies sets the result.
    ++r.seen;
    if (SUCCEEDED(result) && (r.nth == 0 || r.seen == r.nth)) result = r.result;
  }
  // Rules with nth 0 stay for good; counted rules go once reached, so FailCall("Lock", 2, hr)
  // passes the first Lock, fails the second, and then is gone.
  std::erase_if(rules_, [](const Rule& r) { return r.nth != 0 && r.seen >= r.nth; });
  calls_.push_back({std::move(name), object, std::move(args), result});
  // Returns an index rather than a pointer, because later pushes can reallocate calls_.
  return calls_.size() - 1;
}

}  // namespace rv3::gfx::recording
