#include "catalogue/Item.h"

#include <charconv>

namespace valomir {

namespace {

// Titles come from outside (the lists, the live catalogue's answers); past this many
// characters nothing more would be read, and a huge one would stall drawing.
constexpr std::size_t kMaxTitleCharacters = 500;

std::string capped(std::string text) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (++characters > kMaxTitleCharacters) {
      text.resize(i);
      break;
    }
  }
  return text;
}

}  // namespace

Item::Item(std::string asin, std::string titol, std::string category, std::int32_t category_int,
           std::string url, std::string imatge, float preu, std::string moneda)
    : asin_(std::move(asin)),
      titol_(capped(std::move(titol))),
      category_(std::move(category)),
      imatge_(std::move(imatge)),
      moneda_(std::move(moneda)),
      url_(std::move(url)),
      preu_(preu),
      category_int_(category_int) {}

std::string Item::getMoneda() const {
  return moneda_ == "USD" ? "$" : "€";
}

std::string Item::toString() const {
  // Shortest text that reads back as the same float: 8.29, not 8.289999961853027.
  char price[32];
  auto [end, ec] = std::to_chars(price, price + sizeof price, preu_);
  std::string priceText = ec == std::errc() ? std::string(price, end) : std::string("?");
  return "asin: " + asin_ + "\ntítol: " + titol_ + "\npreu: " + priceText + " - " + moneda_ +
         "\nimatge: " + imatge_;
}

}  // namespace valomir
