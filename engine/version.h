#pragma once

#define MERO_VERSION_NUMBER "1.1.0"
constexpr char MERO_VERSION[] = MERO_VERSION_NUMBER;
// What --version prints and every front end says as it ends.
constexpr char MERO_VERSION_LINE[] = "MERO Calculator version " MERO_VERSION_NUMBER ".\n";
