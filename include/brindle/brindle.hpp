#pragma once

// brindle: an exact HGVS variant-description parser.

#include "brindle/diagnose.hpp"
#include "brindle/dump.hpp"
#include "brindle/error.hpp"
#include "brindle/format.hpp"
#include "brindle/model/text.hpp"
#include "brindle/model/variant.hpp"
#include "brindle/parser.hpp"
#include "brindle/repair.hpp"
