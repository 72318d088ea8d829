#pragma once

// Stand-in of the group-room manager: whether the own user is in a drill room,
// as a test sets it.
class CGroupRoomManager {
public:
    static CGroupRoomManager* instance();
    bool isInDrillRoom() const { return m_inDrillRoom; }
    void setInDrillRoom(bool in) { m_inDrillRoom = in; }

private:
    bool m_inDrillRoom = false;
};
