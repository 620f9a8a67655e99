#include "device/model.hpp"
