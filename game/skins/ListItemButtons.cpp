/*
 * Fills a shop tab's cells from the catalogue and passes the saved selection on to the cat models
 * in the scene. Enabling the tab redraws the cells and then the body skins and accessories; trails
 * change only through a separate call to RefreshTrail. Without a catalogue the cells are left
 * untouched, but the models are still refreshed.
 */
#include "game/skins/ListItemButtons.h"

#include "engine/assets/Registration.h"
#include "engine/core/StringFormat.h"
#include "game/skins/ButtonItem.h"
#include "game/skins/CatSkin.h"
#include "game/skins/SkinConfig.h"

namespace game {

void ListItemButtons::OnEnable() {
    RefreshData();
    RefreshSkins();
}

void ListItemButtons::RefreshData() {
    if (!skinConfig) {
        engine::Debug::LogError("ListItemButtons '" + gameObject()->name() +
                                "': no skin catalogue is set, so the tab stays empty");
        return;
    }
    const std::vector<SkinConfig>& list = skinConfig->List(tabItemType);
    const int selected = SelectedItemId(tabItemType);
    for (size_t j = 0; j < buttonItems.size(); ++j) {
        ButtonItem* button = buttonItems[j].Get();
        if (!button) continue;
        // With 9 cells and 7 entries, cells 7 and 8 are hidden. The flag is needed because this
        // runs on each enable and would otherwise repeat the warning.
        if (j >= list.size()) {
            if (!reportedExtraCells_) {
                reportedExtraCells_ = true;
                engine::Debug::LogWarning(
                    "ListItemButtons '" + gameObject()->name() +
                    "': " + engine::FormatInt(static_cast<int64_t>(buttonItems.size())) + " cells for " +
                    engine::FormatInt(static_cast<int64_t>(list.size())) + " " +
                    std::string(engine::EnumName(tabItemType)) + " entries; the extra cells are hidden");
            }
            button->gameObject()->SetActive(false);
            continue;
        }
        const SkinConfig& entry = list[j];
        // UpdateData must come first: RefreshState compares the selection with the item the cell
        // now holds and draws that item's lock state.
        button->UpdateData(entry.itemId, entry.icon, entry.defaultUnlocked, this);
        button->RefreshState(selected);
    }
}

void ListItemButtons::RefreshSkins() {
    // Looks the models up afresh each time, so no list has to be kept up to date as previews come
    // and go.
    for (CatSkin* skin : engine::FindObjectsOfType<CatSkin>())
        skin->RefreshSkin();
}

void ListItemButtons::RefreshTrail() {
    for (CatSkin* skin : engine::FindObjectsOfType<CatSkin>())
        skin->RefreshTrail();
}

ENGINE_REGISTER_COMPONENT(ListItemButtons) {
    r.Field("tabItemType", &ListItemButtons::tabItemType)
        .Field("skinConfig", &ListItemButtons::skinConfig)
        .Field("buttonItems", &ListItemButtons::buttonItems);
}

}  // namespace game
