#pragma once
// The fields of an Orvino panel's object that an edit may change beside its
// memory image: the Apollo-detectors option and the factory words it puts
// back. Every Orvino model's row lists them.
#include "DeviceModelTable.h"

#include <span>

namespace quellor::orvino {

std::span<const ModelField> modelFields();

}  // namespace quellor::orvino
