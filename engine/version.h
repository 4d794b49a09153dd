#pragma once

constexpr char MERO_VERSION[] = "1.1.0";
