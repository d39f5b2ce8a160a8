#pragma once
// A force field as the things it lets the player operate from a distance see
// it: whether it is in control, and taking control. Implemented by
// ForceFieldController; a remote switch reaches its field through this, so
// interactive objects do not depend on the mechanisms.

class IForceField {
public:
    virtual ~IForceField() = default;

    virtual bool InControl() const = 0;
    // True takes control from the field that had it; false gives it up.
    virtual void InControl(bool value) = 0;
};
