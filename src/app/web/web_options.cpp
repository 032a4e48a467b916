// The address's choices read through the command line's own reader, so that
// both accept the same values and give the same messages.
#include "app/web/web_options.h"

#include <vector>

#include "app/web/show_manifest.h"

namespace rv3 {
namespace {

// Gives the value 0 to 15 of a hex digit in either letter case, and -1 for any other character,
// which Decoded reads as "not an escape".
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The address's %XX escapes and '+' for a space.
std::string Decoded(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
      out += char(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
      // Skips the two digits just used, so the loop's ++i lands on the character after the escape.
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// "1" or "0"; else the error names the choice.
bool Switch(const std::string& name, const std::string& value, bool& out, std::string& error) {
  // Only the exact texts "1" and "0" are accepted; "true", "on" and "" are all rejected.
  if (value == "1" || value == "0") {
    out = value == "1";
    return true;
  }
  // For example, music=yes gives "music=yes: music is 1 or 0".
  error = name + "=" + value + ": " + name + " is 1 or 0";
  return false;
}

}  // namespace

WebOptions ParseWebOptions(std::string_view query) {
  WebOptions o;
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  std::vector<std::string> args;
  // Reading stops at the first error, so the pairs after it are never looked at.
  while (!query.empty() && o.Error.empty()) {
    const size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    // Empty pairs, as in "a=1&&b=0" or a trailing '&', are skipped.
    if (pair.empty()) continue;
    const size_t eq = pair.find('=');
    const std::string name = Decoded(pair.substr(0, eq));
    // A name without '=' gets an empty value, which Switch rejects.
    const std::string value = eq == std::string_view::npos ? "" : Decoded(pair.substr(eq + 1));
    bool on = false;
    if (name == "seq") {
      // The seq and bits values go unchecked to the command line's reader, which judges them.
      args.insert(args.end(), {"--seq", value});
    } else if (name == "bits") {
      args.insert(args.end(), {"--bits", value});
    } else if (name == "music") {
      if (Switch(name, value, on, o.Error)) args.insert(args.end(), {"--music", on ? "on" : "off"});
    } else if (name == "live") {
      if (Switch(name, value, on, o.Error)) args.insert(args.end(), {"--live", on ? "on" : "off"});
    } else if (name == "loop") {
      // loop=0 adds no argument at all, since the list built here has no "off" form for --loop or
      // --stats.
      if (Switch(name, value, on, o.Error) && on) args.push_back("--loop");
    } else if (name == "stats") {
      if (Switch(name, value, on, o.Error) && on) args.push_back("--stats");
    } else if (name == "still") {
      // still has no command-line counterpart and is set directly in the result.
      Switch(name, value, o.Still, o.Error);
    } else if (name == "t") {
      // Ten digits at most, so stoull cannot overflow. "4294967296" passes this test, but the next
      // line rejects it because it is over 0xFFFFFFFF.
      const bool digits =
          !value.empty() && value.size() <= 10 && value.find_first_not_of("0123456789") == std::string::npos;
      if (!digits || std::stoull(value) > 0xFFFFFFFFull)
        o.Error = "t=" + value + ": t needs milliseconds, 0 or more";
      else
        o.StartTime = static_cast<uint32_t>(std::stoull(value));
    } else if (name == "show") {
      // A folder beside the page: never another site, never above the page.
      std::string folder = value;
      // Only one trailing slash is dropped: "shows/a/" becomes "shows/a".
      if (!folder.empty() && folder.back() == '/') folder.pop_back();
      if (!ShowFileNameProblem(folder).empty())
        o.Error = "show=" + value + ": the show's folder must be a relative path below the page";
      else
        o.ShowFolder = folder;
    }
  }
  // A query error is returned before any of the gathered arguments reach the command line's
  // reader.
  if (!o.Error.empty()) return o;
  CommandLine line = ParseCommandLine(args);
  if (!line.Error.empty()) {
    o.Error = line.Error;
    return o;
  }
  o.Start = line.Options;
  o.Start.Start = true;  // the page has no launcher
  // Applied after the command line's options are taken, so a held frame turns the music off even
  // when the address says music=1.
  if (!MusicMayPlay(o)) o.Start.Music = false;
  return o;
}

}  // namespace rv3
