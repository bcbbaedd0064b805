/*
 * Each accessor returns a function-local static, so every struct is built on first use and shared
 * by all callers for the life of the program.
 */
#include "editor/editor_state.h"

namespace editor {

EditorFlags& Flags() {
    static EditorFlags flags;
    return flags;
}

DialogExchange& Dialogs() {
    static DialogExchange values;
    return values;
}

AddressExchange& AddressValues() {
    static AddressExchange values;
    return values;
}

LayoutState& Layout() {
    static LayoutState state;
    return state;
}

UserValues& User() {
    static UserValues values;
    return values;
}

QString CalculationStore::Text(int id) const {
    auto it = texts_.find(id);
    return it == texts_.end() ? QString() : it->second;
}

bool CalculationStore::SetText(int id, const QString& text) {
    if (!Holds(id)) return false;
    // An empty text erases the entry rather than storing it, so the map keeps only written ids and
    // Text gives the same empty result either way.
    if (text.isEmpty()) {
        texts_.erase(id);
    } else {
        texts_[id] = text;
    }
    return true;
}

CalculationStore& Calculations() {
    static CalculationStore store;
    return store;
}

} // namespace editor
