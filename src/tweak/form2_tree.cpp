// The tweak window's creation, the parameter tree and the editor of one
// parameter: base value, oscillator formula and the two oscillator values,
// the tree buttons, the keys and "end".
#include <algorithm>
#include <climits>
#include <cmath>

#include "core/errors.h"
#include "core/key_codes.h"
#include "core/param_model.h"
#include "scene/number_text.h"
#include "tweak/form2.h"
#include "tweak/typed_number.h"

namespace rv3 {

namespace {

// What a typed box holds, read as a number with a decimal comma or point; a
// conversion error otherwise.
double TextToFloat(const std::string& text) {
  TypedNumber typed = ReadTypedNumber(text);
  if (!typed.Read) throw ConversionError("", 0, text, "is not a valid floating point value");
  return typed.Value;
}

// A typed number that is also whole and fits; false otherwise.
bool TypedWholeNumber(const std::string& text, int64_t& value) {
  TypedNumber typed = ReadTypedNumber(text);
  // "3" gives 3; "3.5", text that does not read, and anything larger than INT32_MAX in size all
  // give false and leave value untouched.
  if (!typed.Read || typed.Value != std::trunc(typed.Value) || std::fabs(typed.Value) > INT32_MAX)
    return false;
  value = static_cast<int64_t>(typed.Value);
  return true;
}

// The integer part, toward zero, of a border; kept within what the typed
// integer can be compared with.
int64_t IntegerPart(float border) {
  double t = std::trunc(static_cast<double>(border));
  // NaN becomes 0, and the clamp keeps the int64 cast defined: 255.9 gives 255, -0.5 gives 0, and
  // infinity gives 9e15.
  if (std::isnan(t)) return 0;
  return static_cast<int64_t>(std::clamp(t, -9.0e15, 9.0e15));
}

// The type tag a node text carries in its characters 5 to 8.
TypeTag NodeTag(const std::string& text) { return TypeTagOf(text.size() > 4 ? text.substr(4, 4) : ""); }

}  // namespace

TForm2::TForm2(ShowData& show, EngineClock& clock, TweakView& view, std::mt19937& random,
               TweakCommands commands, TweakHost& h)
    : Show(show), Clock(clock), View(view), Random(random), Commands(std::move(commands)), host(h) {
  // These seven change handlers all run through Guarded, so a conversion error in any of them
  // becomes a message.
  TreeView1.OnChange = [this] { Guarded([this] { TreeView1Change(); }); };
  BaseVal.OnChange = [this] { Guarded([this] { BaseValChange(); }); };
  Osc1.OnChange = [this] { Guarded([this] { Osc1Change(); }); };
  Osc2.OnChange = [this] { Guarded([this] { Osc2Change(); }); };
  Possibility.OnChange = [this] { Guarded([this] { PossibilityChange(); }); };
  variation.OnChange = [this] { Guarded([this] { variationChange(); }); };
  TimeScale.OnChange = [this] { Guarded([this] { TimeScaleChange(); }); };
  // -1 marks a category slot not yet filled; FillParamTree fills slots 0 to CategoryHigh.
  CategoryNodes.fill(-1);
}

void TForm2::Guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const ConversionError& e) {
    std::string message = e.what();
    if (e.File.empty()) {
      // A typed box, not a file: the message names only the text.
      std::string place = ", line " + std::to_string(e.Line) + ": ";
      if (message.rfind(place, 0) == 0) message.erase(0, place.size());
    }
    host.ShowMessage(message);
  }
}

void TForm2::FormCreate() {
  // Outside tweak mode the window stays hidden and none of its controls are set up.
  if (!Show.TweakMode) {
    Visible = false;
    return;
  }
  Visible = true;
  Caption = kTweakCaption;
  ScenePresetPath.SetText(host.CurrentFolder() + "/" + kDataFolder + "/");
  EnableTweaking(false);
  OscFormular.Items.assign(kOscFormulaCaptions.begin(), kOscFormulaCaptions.end());
  OscFormular.ItemIndex = 0;
  ShowInfo();
  // The working preset takes preset 0 only when presets exist; otherwise the list stays empty and
  // the preset keeps what it held.
  if (Show.PresetCount > 0 && !Show.ScenePresets.empty()) {
    FillPresetList();
    Show.ScenePreset = Show.ScenePresets[0];
    PresetList.ItemIndex = 0;
  }
  // Built after the working preset is set, since each node shows its base value.
  FillParamTree(false, true);
  // The show's length in ms bounds the jump target, capped at INT_MAX for the scroll bar.
  TimeScale.SetMax(static_cast<int>(std::min<uint32_t>(Show.DemoLength, INT_MAX)));
  LowFpsFrames = 0;
  LowFpsActive = false;
}

void TForm2::ShowInfo() {
  // Each range ends at count minus one, so zero textures reads "textures[0..-1]".
  info.Caption = "textures[0.." + std::to_string(int(Show.TextureCount) - 1) + "], \r" + "scene1presets[0.." +
                 std::to_string(int(Show.PresetCount) - 1) + "], \r" + "scene1presetsSq[0.." +
                 std::to_string(int(Show.SeqEntryCount) - 1) + "] \r" +
                 "TotalLength: " + std::to_string(Show.DemoLength) + "ms";
}

std::string TForm2::ParamNodeText(int i) const {
  std::string number = std::to_string(i);
  // Pads the index to three digits, so 7 becomes "007". With the space these take four characters,
  // so the label begins at character 5, which is where NodeTag reads the type tag.
  number.insert(0, 3 - std::min<size_t>(3, number.size()), '0');
  const auto& p = Show.ScenePreset[i];
  return number + " " + p.Label + "[" + FixedText(p.BaseVal, 4, 4) + "]";
}

std::string TForm2::RebuiltNodeText(int node, int i) const {
  const auto& p = Show.ScenePreset[i];
  // Keeps the node's first four characters and rebuilds the label and value from the current
  // preset.
  return TreeView1.Node(node).Text.substr(0, 4) + p.Label + "[" + FixedText(p.BaseVal, 4, 4) + "]";
}

int TForm2::ParamIndexOf(int node) const {
  if (node < 0 || node >= TreeView1.Count()) return -1;
  const std::string& text = TreeView1.Node(node).Text;
  // A text starting with any character but '0' or '1' is taken as a category without being parsed.
  if (text.empty() || (text[0] != '0' && text[0] != '1')) return -1;
  int32_t index = 0;
  if (!TryReadInt(text.substr(0, 3), index) || index < 0 || index >= kParamCount) return -1;
  return index;
}

int TForm2::SelectedParam() const { return ParamIndexOf(TreeView1.Selected()); }

void TForm2::FillParamTree(bool refresh, bool fillCategories) {
  // Refresh rewrites the parameter nodes' texts in place and adds or removes no node.
  if (refresh) {
    for (int node : TreeView1.TreeOrder()) {
      int i = ParamIndexOf(node);
      if (i >= 0) TreeView1.SetText(node, RebuiltNodeText(node, i));
    }
    return;
  }
  TreeView1.Clear();
  CategoryHigh = -1;
  for (int i = 0; i < kParamCount; ++i) {
    std::string text = ParamNodeText(i);
    const std::string& c = Show.ParamBorders[i].Category;
    int found = -1;
    // Parameters of one category need not be adjacent: each is looked up among the categories made
    // so far, so a category seen again collects under its first node.
    if (i > 0)
      for (int slot = 0; slot <= CategoryHigh; ++slot)
        if (TreeView1.Node(CategoryNodes[slot]).Text == c) found = CategoryNodes[slot];
    if (found < 0) {
      ++CategoryHigh;
      found = TreeView1.AddTopLevel(c);
      CategoryNodes[CategoryHigh] = found;
      // Categories join the randomiser list in order of first use; the list is not cleared here,
      // so a caller rebuilding it starts from an empty list.
      if (fillCategories) RandCategories.Add(c);
    }
    TreeView1.AddChild(found, text);
  }
}

void TForm2::EnableTweaking(bool on) {
  if (on) {
    GroupBox1.Enabled = OscFormular.Enabled = Osc1.Enabled = Osc2.Enabled = BaseVal.Enabled = true;
    return;
  }
  // Only what the boxes show is reset: no parameter takes these values.
  GroupBox1.Enabled = false;
  OscFormular.ItemIndex = 0;
  OscFormular.Enabled = false;
  Osc1.ShowText("0");
  Osc2.ShowText("0");
  Osc1.Enabled = Osc2.Enabled = BaseVal.Enabled = false;
}

void TForm2::TreeView1Change() {
  int i = SelectedParam();
  // A category node, or no selection, disables the editor.
  if (i < 0) {
    EnableTweaking(false);
    return;
  }
  EnableTweaking(true);
  TypeTag tag = NodeTag(TreeView1.Node(TreeView1.Selected()).Text);
  TextFormat shown = SelectedFormat(tag);
  BaseVal.SetText(FixedText(Show.ScenePreset[i].BaseVal, shown.precision, shown.decimals));
  ShowOscillators(i);
}

void TForm2::ShowOscillators(int i) {
  const auto& p = Show.ScenePreset[i];
  if (p.OscForm != 0) {
    Osc1.Enabled = Osc2.Enabled = true;
    Osc1.SetText(FixedText(p.Osc1, kOscillatorFormat.precision, kOscillatorFormat.decimals));
    Osc2.SetText(
        FixedText(Show.ScenePreset[i].Osc2, kOscillatorFormat.precision, kOscillatorFormat.decimals));
    int form = Show.ScenePreset[i].OscForm;
    OscFormular.ItemIndex = form < static_cast<int>(OscFormular.Items.size()) ? form : -1;
  } else {
    Osc1.Enabled = Osc2.Enabled = false;
    Osc1.SetText("0");
    Osc2.SetText("0");
    OscFormular.ItemIndex = 0;
  }
}

void TForm2::BaseValChange() {
  TypedNumber typed = ReadTypedNumber(BaseVal.Text);
  // Text that does not read leaves the preset unchanged and puts the reason beside the box.
  if (!typed.Read) {
    BaseVal.Problem = typed.Message;
    return;
  }
  const auto number = static_cast<float>(typed.Value);
  int node = TreeView1.Selected();
  int i = SelectedParam();
  if (i < 0) return;
  auto& p = Show.ScenePreset[i];
  const auto& row = Show.ParamBorders[i];
  switch (NodeTag(TreeView1.Node(node).Text)) {
    // A Sing value is taken as typed, without the borders.
    case TypeTag::Sing:
      p.BaseVal = number;
      break;
    case TypeTag::Word:
    case TypeTag::Byte: {
      int64_t v = 0;
      if (!TypedWholeNumber(BaseVal.Text, v)) {
        BaseVal.Problem = "'" + BaseVal.Text + "' is not a whole number";
        return;
      }
      // Clamped to the borders' integer parts and written back to the box: with borders 0 to 255,
      // typing 300 stores 255.
      if (v > IntegerPart(row.MaxVal)) v = IntegerPart(row.MaxVal);
      if (v < IntegerPart(row.MinVal)) v = IntegerPart(row.MinVal);
      BaseVal.SetText(std::to_string(v));
      Show.ScenePreset[i].BaseVal = static_cast<float>(v);
      break;
    }
    case TypeTag::Bool: {
      // Only the exact text "1" is true; "1.0" or "2" stores 0, and the box then shows "0".
      bool one = BaseVal.Text == "1";
      p.BaseVal = one ? 1.0f : 0.0f;
      BaseVal.SetText(one ? "1" : "0");
      break;
    }
    // With no tag nothing is stored, yet the node text is still rebuilt below.
    case TypeTag::None:
      break;
  }
  TreeView1.SetText(node, RebuiltNodeText(node, i));
}

void TForm2::Osc1Change() { TypedOscillatorValue(Osc1, &TScene1ParamInterface::Osc1); }

void TForm2::Osc2Change() { TypedOscillatorValue(Osc2, &TScene1ParamInterface::Osc2); }

void TForm2::TypedOscillatorValue(TEdit& box, float TScene1ParamInterface::*value) {
  int i = SelectedParam();
  if (i < 0) return;
  TypedNumber typed = ReadTypedNumber(box.Text);
  if (!typed.Read) {
    box.Problem = typed.Message;
    return;
  }
  Show.ScenePreset[i].*value = static_cast<float>(typed.Value);
}

void TForm2::OscFormularChange() {
  int i = SelectedParam();
  if (i < 0 || OscFormular.ItemIndex < 0) return;
  auto& p = Show.ScenePreset[i];
  // The formula is stored before the boxes are read; a box that does not read then throws, and
  // Guarded shows the message. Choosing 0 keeps the old oscillator values in the preset.
  p.OscForm = static_cast<uint8_t>(OscFormular.ItemIndex);
  if (p.OscForm != 0) {
    Osc1.Enabled = Osc2.Enabled = true;
    p.Osc1 = static_cast<float>(TextToFloat(Osc1.Text));
    p.Osc2 = static_cast<float>(TextToFloat(Osc2.Text));
  } else {
    Osc1.Enabled = Osc2.Enabled = false;
  }
}

void TForm2::StepBaseVal(int direction) {
  int i = SelectedParam();
  if (i < 0) return;
  TypeTag tag = NodeTag(TreeView1.Node(TreeView1.Selected()).Text);
  // Steps from what the box shows, not from the preset, and changes only the box's text; a box
  // that does not read throws.
  double b = TextToFloat(BaseVal.Text);
  const auto& row = Show.ParamBorders[i];
  double next = b + direction;
  // A step that would cross a border is refused whole: with a maximum of 255, 254 goes up to 255,
  // but 255 does not move.
  if (direction > 0 && next > row.MaxVal) return;
  if (direction < 0 && next < row.MinVal) return;
  TextFormat step = StepFormat(tag);
  BaseVal.SetText(FixedText(next, step.precision, step.decimals));
}

void TForm2::BaseValUpClick() { StepBaseVal(+1); }
void TForm2::BaseValDownClick() { StepBaseVal(-1); }

void TForm2::extendallClick() {
  // Only the category nodes recorded in slots 0 to CategoryHigh are touched; parameter nodes keep
  // their state.
  for (int slot = 0; slot <= CategoryHigh; ++slot) TreeView1.SetExpanded(CategoryNodes[slot], true);
}

void TForm2::collapsallClick() {
  // Collapsing can hide the selected parameter, so the editor is disabled first.
  EnableTweaking(false);
  for (int slot = 0; slot <= CategoryHigh; ++slot) TreeView1.SetExpanded(CategoryNodes[slot], false);
}

void TForm2::inversallClick() {
  EnableTweaking(false);
  for (int slot = 0; slot <= CategoryHigh; ++slot) {
    int node = CategoryNodes[slot];
    TreeView1.SetExpanded(node, !TreeView1.Node(node).Expanded);
  }
}

void TForm2::FormKeyDown(int key, bool ctrl) {
  // With Ctrl held, only Z and Y act; every other key is ignored.
  if (ctrl) {
    if (key == kKeyZ) Undo();
    if (key == kKeyY) Redo();
    return;
  }
  if (key == kKeyEscape) Visible = false;
  if (key == kKeyF10) Commands.Shutdown();
}

void TForm2::Button2Click() { Commands.Shutdown(); }

}  // namespace rv3
