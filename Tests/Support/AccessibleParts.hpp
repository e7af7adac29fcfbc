#pragma once

// What a window's widgets offer assistive technology in this process (ATK),
// read as a screen reader's bridge reads it.

#include <gtk/gtk.h>

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct AccessiblePart {
    AtkRole role = ATK_ROLE_INVALID;
    std::optional<std::string> name;  // none when it has no name at all
};

// Every object below `root`, depth first.
inline std::vector<AccessiblePart> accessibleParts(AtkObject* root) {
    std::vector<AccessiblePart> out;
    std::vector<AtkObject*> pending{root};
    while (!pending.empty()) {
        AtkObject* object = pending.back();
        pending.pop_back();
        for (int i = 0; i < atk_object_get_n_accessible_children(object); ++i) {
            AtkObject* child = atk_object_ref_accessible_child(object, i);
            if (!child) continue;
            const char* name = atk_object_get_name(child);
            out.push_back(
                {.role = atk_object_get_role(child), .name = name ? std::optional<std::string>(name) : std::nullopt});
            pending.push_back(child);
            g_object_unref(child);  // the parent keeps its children
        }
    }
    return out;
}

}  // namespace testsupport
