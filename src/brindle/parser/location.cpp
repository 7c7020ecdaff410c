#include "parser/location.hpp"
