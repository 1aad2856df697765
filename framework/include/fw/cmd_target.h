// CCmdTarget: an object with a message map that commands can be routed to.
#pragma once

#include <fw/message_map.h>
#include <fw/object.h>

class CCmdTarget : public CObject {
  public:
    // Runs the handler of command nID with notification nCode (CN_COMMAND, a control's
    // notification, or CN_UPDATE_COMMAND_UI with pExtra the CCmdUI). With bQuery set it
    // only says whether a handler exists. FALSE when this target has none.
    virtual BOOL OnCmdMsg(UINT nID, UINT nCode, void* pExtra, BOOL bQuery = FALSE);

    static const fw::MessageMap* GetThisMessageMap();
    virtual const fw::MessageMap* GetMessageMap() const;

  protected:
    // The entry of the map chain for a window message, or null.
    const fw::MsgEntry* FindMessageEntry(UINT message) const;
    // The entry for a command id and code, or null.
    const fw::MsgEntry* FindCommandEntry(UINT nID, UINT nCode) const;
};
