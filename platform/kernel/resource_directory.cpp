/*
 * Finds resources in a module's table by type and name, each given as a number or as text.
 * ResourceName::from turns both spellings into one form, and matches compares that form with a
 * table entry. findResourceEntry returns the first entry that fits on both counts, and
 * findResourceBytes adds the module lookup and a check of the data. Results point into the
 * module's own table and data, so they must not be used once the module is gone.
 */
#include "kernel/resource_directory.h"

#include "kernel/module_name_case.h"
#include "kernel/module_registry.h"

#include <charconv>
#include <cstring>

namespace w16 {

namespace {

// Names in a module's table are short; a longer one is not a name we made.
constexpr std::size_t kMaxNameLength = 255;
constexpr std::size_t kMaxEntries = 65535;

} // namespace

std::optional<ResourceName> ResourceName::from(LPCSTR text) {
    ResourceName out;
    // An integer resource carries its number in the pointer value itself, so this test must
    // precede any read through text.
    if (IS_INTRESOURCE(text)) {
        out.id = LOWORD(reinterpret_cast<std::uintptr_t>(text));
        if (out.id == 0) return std::nullopt;
        return out;
    }
    // Looking one byte past the limit tells a name of 255 characters from a longer one without
    // scanning further.
    std::string_view view(text, strnlen(text, kMaxNameLength + 1));
    if (view.empty() || view.size() > kMaxNameLength) return std::nullopt;
    if (view[0] == '#' && view.size() > 1) {
        unsigned value = 0;
        auto [end, ec] = std::from_chars(view.data() + 1, view.data() + view.size(), value);
        // The whole rest must be a number from 1 to 65535: "#12" becomes id 12, while "#0", "#12x"
        // and "#70000" stay ordinary names.
        if (ec == std::errc() && end == view.data() + view.size() && value > 0 && value <= 0xFFFF) {
            out.id = static_cast<WORD>(value);
            return out;
        }
    }
    out.name = asciiUpper(view);
    return out;
}

bool ResourceName::matches(WORD entryId, const char* entryName) const {
    // An empty name marks a numeric id, since from never yields an empty text name. Entries that
    // have a name do not match by number.
    if (name.empty()) return !entryName && entryId == id;
    return entryName &&
           asciiEqualNoCase(std::string_view(entryName, strnlen(entryName, kMaxNameLength + 1)),
                            name);
}

const W16ResourceEntry* findResourceEntry(const Module& module, const ResourceName& type,
                                          const ResourceName& id) {
    const W16ResourceTable* table = module.resources();
    if (!table || !table->entries) return nullptr;
    std::size_t count = std::min<std::size_t>(table->count, kMaxEntries);
    for (std::size_t i = 0; i < count; ++i) {
        // This must stay a reference: FindResource subtracts the table's start from the returned
        // address to get the entry's index.
        const W16ResourceEntry& e = table->entries[i];
        if (type.matches(e.typeId, e.typeName) && id.matches(e.id, e.name)) return &e;
    }
    return nullptr;
}

std::optional<std::span<const BYTE>> findResourceBytes(HINSTANCE handle, LPCSTR name, LPCSTR type) {
    Module* module = findModule(handle);
    std::optional<ResourceName> typeName = type ? ResourceName::from(type) : std::nullopt;
    std::optional<ResourceName> idName = name ? ResourceName::from(name) : std::nullopt;
    if (!module || !typeName || !idName) return std::nullopt;
    const W16ResourceEntry* entry = findResourceEntry(*module, *typeName, *idName);
    // Null data is accepted with size 0, which gives an empty span; with any other size the span
    // would cover memory that is not there.
    if (!entry || (!entry->data && entry->size)) return std::nullopt;
    return std::span<const BYTE>(entry->data, entry->size);
}

} // namespace w16
