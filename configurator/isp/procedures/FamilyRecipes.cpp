/*
 * Holds one fixed programming recipe per device family and finds a family's recipe by scanning the
 * table in order. The read and programming procedures take their chip class, progress maximum,
 * signature test, erase rule, masks, fuses and success code from the returned entry.
 */
#include "FamilyRecipes.h"

namespace quellor::isp {
namespace {

// A signature byte set to this value is skipped by the signature check.
constexpr std::int16_t kAny = -1;

const FamilyRecipe kRecipes[] = {
    {Family::KRM, ChipClass::AT90S23_44, 4604, {kAny, kAny, 0x03}, EraseRule::EraseAndReenter, 0, 0, 0xA2,
     std::nullopt, 1, true},
    {Family::Tarsel, ChipClass::AT89S53, 24574, {kAny, kAny, kAny}, EraseRule::WriteTest, 0, 0, 0, std::nullopt,
     12289, true},
    {Family::Orvino, ChipClass::ATMEGA8, 288, {kAny, kAny, 0x07}, EraseRule::ReenterThenEraseTwice, 0x1F, 0x1F, 0x3F,
     0xDF, 1, true},
    // Lumeda's page mask 0x2F writes every 64-word page twice: after word 47
    // (half loaded) and after word 63.
    {Family::Lumeda, ChipClass::ATMEGA161, 544, {kAny, 0x94, 0x01}, EraseRule::EraseAndReenter, 0x2F, 0x2F, 0xC5,
     std::nullopt, 2, true},
    {Family::VX500, ChipClass::ATMEGA8, 288, {kAny, kAny, 0x07}, EraseRule::EraseOnly, 0x1F, 0x1F, 0x31, 0xCF, 1,
     false},
    {Family::Kestra, ChipClass::ATTINY26, 144, {kAny, 0x91, 0x09}, EraseRule::EraseAndReenter, 0x0F, 0x0F, 0xE1, 0x17,
     1, true},
};

}  // namespace

const FamilyRecipe& familyRecipe(Family family) {
  // The first entry with a matching family wins, so a family listed twice only ever gets its first
  // entry.
  for (const FamilyRecipe& recipe : kRecipes)
    if (recipe.family == family) return recipe;
  // A family missing from the table gets the first entry, the KRM recipe, instead of an error.
  return kRecipes[0];
}

}  // namespace quellor::isp
