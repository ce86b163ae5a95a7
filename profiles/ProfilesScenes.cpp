// Builds the editor's screen from data/profiles/profile_editor.json: its element list, then one
// button per frame, centre sign and pattern the editor offers (the item template placed in a
// grid on each page), one swatch per palette colour for each colour slot, and the bindings of
// the editor's fields and handlers by element name.
#include "profiles/ProfilesScenes.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/MenuSocialLink.h"
#include "core/ProfilePic_Script.h"
#include "engine/scene/DataValues.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/ui/UiKit.h"
#include "profiles/ProfilePicManager_Script.h"

using engine::GameObject;
using engine::Handle;
using engine::Json;
using engine::ui::Screen;
namespace data = engine::data;
namespace ui = engine::ui;

namespace {

constexpr const char* kFile = "profiles/profile_editor.json";
using Editor = ProfilePicManager_Script;

// Wraps an editor call for a button. The callback keeps a handle, not the raw pointer, and looks
// the editor up at click time, so a click after the editor is gone does nothing.
template <class F>
std::function<void()> On(Editor* e, F f) {
  Handle<Editor> h(e);
  return [h, f] {
    if (Editor* s = h.get()) f(*s);
  };
}

// A missing key only logs a warning and gives an empty list, so the screen still builds; the
// editor's lists keep whatever length the data gives them.
std::vector<int> Ints(const Json& j, const char* key) {
  if (!data::Has(j, key)) {
    engine::Log::Warning(std::string(kFile) + ": no list " + key);
    return {};
  }
  return data::Ints(j, key);  // an entry of the wrong kind keeps the scene from starting
}

struct Grid {
  engine::Vec2 first;  // centre of the first cell (top right: the screen reads right to left)
  float cell;
  int columns;
  // Cell k sits in column k % columns and row k / columns, and both offsets are subtracted. With
  // first {390, 100}, cell 62 and 10 columns, k = 12 is column 2 of row 1: x = 390 - 124 = 266, y
  // = 100 - 62 = 38.
  engine::Vec2 Cell(int k) const {
    return {first.x - cell * static_cast<float>(k % columns),
            first.y - cell * static_cast<float>(k / columns)};
  }
};

// At least one column is forced because Cell divides by the count and takes a remainder with it; a
// 0 in the data would otherwise divide by zero.
Grid ReadGrid(const Json& j) {
  return {data::V2(j, "first", {390, 100}), data::Float(j, "cell", 62),
          std::max(1, data::Int(j, "columns", 10))};
}

// The item buttons of one page: each shows its sprite, with a lock sign over it.
void BuildItems(Editor& editor, GameObject* page, const Json& grids, const char* kind,
                const std::vector<std::string>& sprites, int count,
                std::vector<Handle<GameObject>>& locks, void (Editor::*handler)(int)) {
  // Without the page nothing is built and the lock list stays as it was.
  if (!page) return;
  const Grid grid = ReadGrid(data::Child(grids, kind));
  const float icon = grid.cell * 0.8f;
  // Never more buttons than sprites: 26 offered with 20 sprites builds 20, which keeps sprites[id]
  // below in range.
  count = std::min<int>(count, static_cast<int>(sprites.size()));
  // Sized before the loop so that the index of a lock is its item id. The max turns a negative
  // count into an empty list instead of a huge unsigned size.
  locks.assign(static_cast<size_t>(std::max(0, count)), {});
  for (int id = 0; id < count; ++id) {
    const engine::Vec2 c = grid.Cell(id);
    const std::string name = std::string(kind) + "Item" + std::to_string(id);
    engine::Button* b = ui::MakeButton(name, page, {c.x, c.y, 0}, {grid.cell - 4, grid.cell - 4},
                                       "PpItemBack");
    ui::MakeImage(name + "Icon", b->gameObject(), {0, 0, 0}, {icon, icon}, sprites[id]);
    // The lock hangs on the button, off centre towards the lower right: for a cell of 62 it is
    // about 18.6 right, 18.6 down and 22.3 wide.
    engine::Image* lock =
        ui::MakeImage(name + "Lock", b->gameObject(), {grid.cell * 0.3f, -grid.cell * 0.3f, 0},
                      {grid.cell * 0.36f, grid.cell * 0.36f}, "PpLock");
    locks[id] = lock->gameObject();
    Handle<Editor> h(&editor);
    // The id and the member pointer are copied into the callback, so each button keeps its own id
    // after the loop has moved on.
    b->AddListener([h, handler, id] {
      if (Editor* e = h.get()) (e->*handler)(id);
    });
  }
}

// One row of palette swatches per colour slot; only the selected slot's row shows.
std::vector<GameObject*> BuildPalettes(Editor& editor, GameObject* page, const Json& grids,
                                       const std::vector<engine::Color>& palette) {
  std::vector<GameObject*> rows;
  // An empty result is fine for the caller: its slot buttons then have no rows to switch.
  if (!page) return rows;
  const Grid grid = ReadGrid(data::Child(grids, "palette"));
  // Indexed by slot, so the order must match the ColorSlotA, B and C names used for the slot
  // buttons.
  void (Editor::*handlers[3])(int) = {&Editor::ColorA_Button, &Editor::ColorB_Button,
                                      &Editor::ColorC_Button};
  for (int slot = 0; slot < 3; ++slot) {
    GameObject* row = GameObject::Create("PaletteRow" + std::to_string(slot), page);
    for (int id = 0; id < static_cast<int>(palette.size()); ++id) {
      const engine::Vec2 c = grid.Cell(id);
      engine::Button* b =
          ui::MakeButton("Swatch" + std::to_string(slot) + "_" + std::to_string(id), row,
                         {c.x, c.y, 0}, {grid.cell - 8, grid.cell - 8}, "PpSwatch");
      // The swatches share one sprite; the tint alone shows the palette colour, and the id passed
      // on click is the index of that colour.
      if (auto* img = b->gameObject()->GetComponent<engine::Image>()) img->color = palette[id];
      Handle<Editor> h(&editor);
      auto handler = handlers[slot];
      b->AddListener([h, handler, slot, id] {
        if (Editor* e = h.get()) {
          e->ColorsButtonSFX(slot);
          (e->*handler)(id);
        }
      });
    }
    // Slot 0's row starts visible; the other two wait for a click on their slot button.
    row->SetActive(slot == 0);
    rows.push_back(row);
  }
  return rows;
}

// Builds the editor and returns it as a plain component. The component is created before the
// screen because the bindings write into its fields and the callbacks hold handles to it.
engine::Component* AddProfilePicManager(GameObject* canvas, MenuSocialLink link) {
  const Json doc = data::Load(kFile);
  GameObject* go = GameObject::Create("ProfilePicManager", canvas);
  auto* editor = go->AddComponent<Editor>();
  editor->mainMenu = std::move(link);
  const Screen s = Screen::Build(data::Child(doc, "elements"), canvas, kFile);

  s.Bind(editor->editorScreen, "ProfileEditorScreen");
  s.Bind(editor->PpPreview, "EditorPreview");
  s.Bind(editor->purchaseBox, "PurchaseBox");
  s.Bind(editor->selectedItemIcon, "SelectedItemIcon");
  s.Bind(editor->reqTokenIcon, "ReqTokenIcon");
  s.Bind(editor->reqTokenAmnt, "ReqTokenAmnt");
  const char* slots[3] = {"ColorSlotA", "ColorSlotB", "ColorSlotC"};
  for (int k = 0; k < 3; ++k) s.Bind(editor->colorSlotButton[k], slots[k]);

  editor->framesPrice = Ints(doc, "framesPrice");
  editor->framesReqToken = Ints(doc, "framesReqToken");
  editor->signsPrice = Ints(doc, "signsPrice");
  editor->signsReqToken = Ints(doc, "signsReqToken");
  editor->patternsPrice = Ints(doc, "patternsPrice");
  editor->patternsReqToken = Ints(doc, "patternsReqToken");
  const std::vector<std::string> icons = data::Strings(doc, "tokenIcons");
  // Stops at the shorter of the two lists: surplus names in the data are ignored, and missing ones
  // leave their entries empty.
  for (size_t k = 0; k < editor->tokenIcons.size() && k < icons.size(); ++k)
    editor->tokenIcons[k] = icons[k];
  const std::vector<std::string> slotSprites = data::Strings(doc, "colorSlotSprites");
  for (size_t k = 0; k < 2 && k < slotSprites.size(); ++k) editor->colorSlotSprites[k] = slotSprites[k];

  const ProfilePicArt& art = ProfilePicArt::Shipped();
  const Json& grids = data::Child(doc, "grids");
  const Json& offered = data::Child(doc, "offered");
  // The numbers given here are fallbacks for counts the data leaves out; BuildItems still cuts
  // them to the number of sprites.
  BuildItems(*editor, s.Need("FramesPage"), grids, "frames", art.frameSprites,
             data::Int(offered, "frames", 26), editor->frameLocks, &Editor::FrameButton);
  BuildItems(*editor, s.Need("SignsPage"), grids, "signs", art.centerSignSprites,
             data::Int(offered, "signs", 37), editor->signLocks, &Editor::SignButton);
  BuildItems(*editor, s.Need("PatternsPage"), grids, "patterns", art.bgPatternSprites,
             data::Int(offered, "patterns", 25), editor->patternLocks, &Editor::Pattern_Button);
  const std::vector<GameObject*> palettes =
      BuildPalettes(*editor, s.Need("ColorsPage"), grids, art.colors);

  // Tabs: one page at a time.
  const char* tabs[4] = {"FramesTab", "SignsTab", "PatternsTab", "ColorsTab"};
  // Handles, copied into each tab's callback: the callbacks outlive this function and its local
  // list, and a page that no longer exists is skipped.
  std::vector<Handle<GameObject>> pages;
  for (const char* page : {"FramesPage", "SignsPage", "PatternsPage", "ColorsPage"})
    pages.emplace_back(s.Obj(page));
  for (int k = 0; k < 4; ++k)
    s.OnClick(tabs[k], On(editor, [pages, k](Editor& e) {
                e.ColorsButtonSFX(1);
                // One pass both shows page k and hides the rest, so no record of the previously
                // open page is needed. The order of the names in pages must match tabs.
                for (size_t p = 0; p < pages.size(); ++p)
                  if (GameObject* g = pages[p].get()) g->SetActive(static_cast<int>(p) == k);
              }));
  // The same conversion for the palette rows, since the raw pointers are only good while the
  // screen is being built.
  std::vector<Handle<GameObject>> rows(palettes.begin(), palettes.end());
  for (int k = 0; k < 3; ++k)
    s.OnClick(slots[k], On(editor, [rows, k](Editor& e) {
                // The editor learns the chosen slot, then the rows follow it: ColorSlotB is k = 1,
                // so row 1 shows and rows 0 and 2 hide.
                e.SelectColorSlotButton(k);
                for (size_t r = 0; r < rows.size(); ++r)
                  if (GameObject* g = rows[r].get()) g->SetActive(static_cast<int>(r) == k);
              }));
  // Counted from 1, unlike the slots: the button ColorCount2 passes 2, the number of colours
  // itself.
  for (int n = 1; n <= 3; ++n)
    s.OnClick("ColorCount" + std::to_string(n),
              On(editor, [n](Editor& e) { e.ChangeColorCount(n); }));
  s.OnClick("VerticalButton", On(editor, [](Editor& e) { e.VerticalButton(); }));
  s.OnClick("EnablePatternsButton", On(editor, [](Editor& e) { e.EnablePatterns(); }));
  s.OnClick("PurchaseButton", On(editor, [](Editor& e) { e.PurchaseButton(); }));
  s.OnClick("PurchaseCloseButton", On(editor, [](Editor& e) { e.ClosePurchaseBox(); }));
  s.OnClick("ConfirmButton", On(editor, [](Editor& e) { e.ConfirmButton(); }));
  s.OnClick("EditorCloseButton", On(editor, [](Editor& e) { e.CloseEditor(); }));
  return editor;
}

}  // namespace

// Only stores the function; nothing is loaded or created until the hook is called, so this has to
// run before the menu is built.
void RegisterProfilesScenes() {
  MenuSocialParts::addProfilePicManager = AddProfilePicManager;
}
