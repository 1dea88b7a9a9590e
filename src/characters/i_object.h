#pragma once
// An object that can be interacted with. Nothing implements it yet.

class I_object {
  public:
    virtual ~I_object() = default;
    virtual void Interaction() = 0;
};
