#pragma once
// An interactive object that can be activated. Nothing implements it yet.

class I_button {
  public:
    virtual ~I_button() = default;
    virtual void Activation() = 0;
};
