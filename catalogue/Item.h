// One product of a question: picture, title, category, price. Made once, by the offline
// lists or the live catalogue, and never changed afterwards, so it can be handed from the
// live catalogue's worker thread to the main thread whole.
#pragma once

#include <cstdint>
#include <string>

namespace valomir {

class Item {
 public:
  Item() = default;
  // The values in creation order: ASIN, title, category text, category number, detail
  // page address, picture (address or product key), price in currency units, currency.
  Item(std::string asin, std::string titol, std::string category, std::int32_t category_int,
       std::string url, std::string imatge, float preu, std::string moneda);

  // Product identifier (empty for offline products).
  const std::string& asin() const { return asin_; }
  // Title shown to the player.
  const std::string& titol() const { return titol_; }
  // Category text shown with the product.
  const std::string& category() const { return category_; }
  // Picture: an address (live) or the product key "<category>_<id>" (offline).
  const std::string& imatge() const { return imatge_; }
  // Currency code ("USD", "€", ...).
  const std::string& moneda() const { return moneda_; }
  // Address of the product's page (empty for offline products).
  const std::string& url() const { return url_; }
  // Price in units of the currency.
  float preu() const { return preu_; }
  // Category number 1..20.
  std::int32_t category_int() const { return category_int_; }

  // "$" when moneda is exactly "USD", "€" for anything else (empty included).
  std::string getMoneda() const;
  // A multi-line description for log lines.
  std::string toString() const;

 private:
  std::string asin_;
  std::string titol_;
  std::string category_;
  std::string imatge_;
  std::string moneda_;
  std::string url_;
  float preu_ = 0;
  std::int32_t category_int_ = 0;
};

}  // namespace valomir
