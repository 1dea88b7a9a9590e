#pragma once
// Three behaviours that scenes may carry; they have no fields and do nothing.

#include "platform/scene/behaviour.h"

class Save : public platform::Behaviour {};

class Load : public platform::Behaviour {};

class Load_settings : public platform::Behaviour {};
