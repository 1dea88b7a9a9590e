#pragma once
// A float as the interface writes it: whole numbers as plain digits ("96"), others in the
// shortest form that reads back to the same float ("2.5").

#include <string>

std::string Float_text(float value);
