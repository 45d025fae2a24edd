#pragma once
// File permissions that hold for the test program itself. Root reads and lists whatever it likes,
// whatever the permission bits say; tests that show what happens with a file or a folder nobody may
// read drop that power for as long as an object of this class lives.

#include <QString>

class PermissionsApply
{
public:
    PermissionsApply();  // drops root's power to read and list past the permission bits, if it has it
    ~PermissionsApply(); // gives it back
    PermissionsApply(const PermissionsApply &) = delete;
    PermissionsApply &operator=(const PermissionsApply &) = delete;

    // Whether permissions now hold; when not, why.
    bool holds() const { return m_whyNot.isEmpty(); }
    QString whyNot() const { return m_whyNot; }

private:
    bool m_dropped = false;
    QString m_whyNot;
};
