/*
 * Looks up the framework's record for the running instance and empties its temporary wrappers,
 * unbinding the mapped ones first so that their platform objects outlive them.
 */
#include "framework_state.h"

#include <w16/kernel.h>

FrameworkState::~FrameworkState() {
    freeTemporaries();
}

void FrameworkState::freeTemporaries() {
    // A temporary wrapper never owns its window or menu.
    for (auto& [h, list] : tempWnds)
        for (auto& w : list)
            w->m_hWnd = 0;
    tempWnds.clear();
    retiredWnds.clear();
    for (auto& [h, m] : tempMenus)
        m->Detach();
    tempMenus.clear();
    for (auto& [h, o] : tempGdi)
        o->Detach();
    tempGdi.clear();
    retiredGdi.clear();
}

FrameworkState& frameworkState() {
    return w16_instance_record<FrameworkState>();
}
