// The catalogue's constant tables. Only the node ids the game's design fixes are written
// here (17 of the 454 rows); every other row has kUnknown, and a draw of such a row searches
// its table's search index for the row's description instead of a node. A real id, once
// looked up with BrowseNodeLookup (AmazonWebService::queryGetAllBrowseNodes) against the live
// service, replaces kUnknown in its row.
#include "catalogue/AmazonData.h"

#include <random>

#include "catalogue/LiveRandom.h"

namespace valomir {

namespace {
// Points at the empty-text constant, so the pointer is fixed at compile time and is ready before
// the tables below, which are vectors built when the program starts. Each row copies the text into
// its own std::string.
const char* const kUnknown = AmazonData::kUnknownId;
}  // namespace

namespace {

// Turns a marketplace and a category number into a pointer to the table itself, without a copy.
// The order of both arrays is the category numbering, so they must stay in step with each other
// and with categoriesUS and categoriesES: number 8 is Movies in one and DVD in the other, both at
// index 7.
const AmazonData::NodeTable* nodeTable(bool us, int category) {
  // Only addresses are stored here, so setting up the array does not read the tables. The size is
  // fixed in the type: dropping an entry would still compile and leave a null pointer in the last
  // place.
  static const std::array<const AmazonData::NodeTable*, 20> kUS = {
      &AmazonData::Nodes_US_Apparel,        &AmazonData::Nodes_US_Books,
      &AmazonData::Nodes_US_PCHardware,     &AmazonData::Nodes_US_Toys,
      &AmazonData::Nodes_US_Automotive,     &AmazonData::Nodes_US_Baby,
      &AmazonData::Nodes_US_Beauty,         &AmazonData::Nodes_US_Movies,
      &AmazonData::Nodes_US_Grocery,        &AmazonData::Nodes_US_HealthPersonalCare,
      &AmazonData::Nodes_US_Fashion,        &AmazonData::Nodes_US_HomeGarden,
      &AmazonData::Nodes_US_Lighting,       &AmazonData::Nodes_US_Luggage,
      &AmazonData::Nodes_US_Music,          &AmazonData::Nodes_US_MusicalInstruments,
      &AmazonData::Nodes_US_OfficeProducts, &AmazonData::Nodes_US_SportingGoods,
      &AmazonData::Nodes_US_Tools,          &AmazonData::Nodes_US_Watches};
  // Same numbering with the Spanish tables; the table names differ at 8 (DVD), 11 (Jewelry) and 12
  // (Kitchen).
  static const std::array<const AmazonData::NodeTable*, 20> kES = {
      &AmazonData::Nodes_ES_Apparel,        &AmazonData::Nodes_ES_Books,
      &AmazonData::Nodes_ES_PCHardware,     &AmazonData::Nodes_ES_Toys,
      &AmazonData::Nodes_ES_Automotive,     &AmazonData::Nodes_ES_Baby,
      &AmazonData::Nodes_ES_Beauty,         &AmazonData::Nodes_ES_DVD,
      &AmazonData::Nodes_ES_Grocery,        &AmazonData::Nodes_ES_HealthPersonalCare,
      &AmazonData::Nodes_ES_Jewelry,        &AmazonData::Nodes_ES_Kitchen,
      &AmazonData::Nodes_ES_Lighting,       &AmazonData::Nodes_ES_Luggage,
      &AmazonData::Nodes_ES_Music,          &AmazonData::Nodes_ES_MusicalInstruments,
      &AmazonData::Nodes_ES_OfficeProducts, &AmazonData::Nodes_ES_SportingGoods,
      &AmazonData::Nodes_ES_Tools,          &AmazonData::Nodes_ES_Watches};
  // Must come before the subtraction below: number 0 would become -1 and then a huge unsigned
  // index. A draw uses 0 for "any category", which has no table of its own.
  if (category < 1 || category > 20) return nullptr;
  // Numbers start at 1 and the arrays at 0, so 13 reads index 12, the lighting table.
  return (us ? kUS : kES)[static_cast<std::size_t>(category - 1)];
}

// Shared lookup behind getNodeBrowseId and getNodeBrowseDesc, so an id and a description read with
// the same arguments come from the same row. The pointer leads into a constant table; callers only
// have to test it for null.
const AmazonData::Node* nodeAt(const std::string& idioma, int category, int position) {
  const AmazonData::NodeTable* table = AmazonData::getNodeBrowse(idioma, category);
  // The null test comes first because size() is read through the pointer. The size is cast to int
  // so that the comparison is signed. An empty table refuses every position; a table of 14 rows
  // accepts 0 to 13.
  if (!table || position < 0 || position >= static_cast<int>(table->size())) return nullptr;
  return &(*table)[static_cast<std::size_t>(position)];
}

}  // namespace

// In the same order as kUS. HomeGarden stands at both index 11 and index 12: categories 12 and 13
// search the same index here and differ by the rows of their node tables. Removing the repeat
// would shift every later category by one.
const std::array<std::string, 20> AmazonData::categoriesUS = {
    "Apparel",        "Books",
    "PCHardware",     "Toys",
    "Automotive",     "Baby",
    "Beauty",         "Movies",
    "Grocery",        "HealthPersonalCare",
    "Fashion",        "HomeGarden",
    "HomeGarden",     "Luggage",
    "Music",          "MusicalInstruments",
    "OfficeProducts", "SportingGoods",
    "Tools",          "Watches"};

// In the same order as kES. Here category 13 has an index of its own, so no two categories share
// one.
const std::array<std::string, 20> AmazonData::categoriesES = {
    "Apparel",        "Books",
    "PCHardware",     "Toys",
    "Automotive",     "Baby",
    "Beauty",         "DVD",
    "Grocery",        "HealthPersonalCare",
    "Jewelry",        "Kitchen",
    "Lighting",       "Luggage",
    "Music",          "MusicalInstruments",
    "OfficeProducts", "SportingGoods",
    "Tools",          "Watches"};

// getSort draws an index up to size() - 1, so this list must keep at least one entry; with none,
// the unsigned subtraction would wrap. More values can be added without changing getSort.
const std::vector<std::string> AmazonData::sortES = {"relevancerank"};

// A table with no rows is not the same as the null pointer getNodeBrowse gives for a bad number.
// hasProducts and drawCategory treat both alike, so category 1 is reported as having no products
// and is not drawn for "en".
const AmazonData::NodeTable AmazonData::Nodes_US_Apparel{};
// The row order gives the position that getRandomNode draws and remembers. Positions 0 and 30 have
// ids and send BrowseNode; the 29 between them send their description as Keywords, so position 13
// searches the Books index for History.
const AmazonData::NodeTable AmazonData::Nodes_US_Books{
    {"1", "Arts & Photography"},
    {kUnknown, "Biographies & Memoirs"},
    {kUnknown, "Business & Money"},
    {kUnknown, "Children's Books"},
    {kUnknown, "Christian Books & Bibles"},
    {kUnknown, "Comics & Graphic Novels"},
    {kUnknown, "Computers & Technology"},
    {kUnknown, "Cookbooks, Food & Wine"},
    {kUnknown, "Crafts, Hobbies & Home"},
    {kUnknown, "Education & Teaching"},
    {kUnknown, "Engineering & Transportation"},
    {kUnknown, "Gay & Lesbian"},
    {kUnknown, "Health, Fitness & Dieting"},
    {kUnknown, "History"},
    {kUnknown, "Humor & Entertainment"},
    {kUnknown, "Law"},
    {kUnknown, "Literature & Fiction"},
    {kUnknown, "Medical Books"},
    {kUnknown, "Mystery, Thriller & Suspense"},
    {kUnknown, "Parenting & Relationships"},
    {kUnknown, "Politics & Social Sciences"},
    {kUnknown, "Reference"},
    {kUnknown, "Religion & Spirituality"},
    {kUnknown, "Romance"},
    {kUnknown, "Science & Math"},
    {kUnknown, "Science Fiction & Fantasy"},
    {kUnknown, "Self-Help"},
    {kUnknown, "Sports & Outdoors"},
    {kUnknown, "Teen & Young Adult"},
    {kUnknown, "Test Preparation"},
    {"27", "Travel"},
};
// No row has an id, so a draw from here is a keyword search. The description then does two jobs,
// as the words searched and as the text given to the Item, and rewording it changes the results as
// well as the display.
const AmazonData::NodeTable AmazonData::Nodes_US_PCHardware{
    {kUnknown, "Computers & Tablets"},
    {kUnknown, "Data Storage"},
    {kUnknown, "External Components"},
    {kUnknown, "Monitors"},
    {kUnknown, "Networking Products"},
    {kUnknown, "Printers"},
    {kUnknown, "Scanners"},
    {kUnknown, "Servers"},
};
// Position 0 carries the same node id and text as position 0 of the US baby table. The two rows
// still make different requests, because SearchIndex is Toys here and Baby there.
const AmazonData::NodeTable AmazonData::Nodes_US_Toys{
    {"196601011", "Baby & Toddler Toys"},
    {kUnknown, "Dolls & Accessories"},
    {kUnknown, "Dress Up & Pretend Play"},
    {kUnknown, "Kids' Electronics"},
    {kUnknown, "Games"},
    {kUnknown, "Grown-Up Toys"},
    {kUnknown, "Learning & Education"},
    {kUnknown, "Novelty & Gag Toys"},
    {kUnknown, "Puppets"},
    {kUnknown, "Puzzles"},
    {kUnknown, "Stuffed Animals & Plush Toys"},
    {kUnknown, "Toy Remote Control & Play Vehicles"},
    {kUnknown, "Tricycles, Scooters & Wagons"},
    {kUnknown, "Video Games"},
};
// The remembered positions are shared by all categories, so one just drawn in another table of
// four or more rows is skipped here too: after 2, 5 and 7, the draw picks among the ten others of
// these 13.
const AmazonData::NodeTable AmazonData::Nodes_US_Automotive{
    {kUnknown, "Car Care"},
    {kUnknown, "Car Electronics & Accessories"},
    {kUnknown, "Exterior Accessories"},
    {kUnknown, "Interior Accessories"},
    {kUnknown, "Motorcycle & Powersports"},
    {kUnknown, "Oils & Fluids"},
    {kUnknown, "Performance Parts & Accessories"},
    {kUnknown, "Replacement Parts"},
    {kUnknown, "RV Parts & Accessories"},
    {kUnknown, "Tires & Wheels"},
    {kUnknown, "Tools & Equipment"},
    {kUnknown, "Automotive Enthusiast Merchandise"},
    {kUnknown, "Heavy Duty & Commercial Vehicle Equipment"},
};
// Putting an id in place of kUnknown switches that row from Keywords to BrowseNode with no change
// elsewhere, because getItemRandom passes the description as keywords only when the id is empty.
const AmazonData::NodeTable AmazonData::Nodes_US_Baby{
    {"196601011", "Baby & Toddler Toys"},
    {kUnknown, "Baby Stationery"},
    {kUnknown, "Bathing & Skin Care"},
    {kUnknown, "Car Seats & Accessories"},
    {kUnknown, "Diapering"},
    {kUnknown, "Feeding"},
    {kUnknown, "Gear"},
    {kUnknown, "Gifts"},
    {kUnknown, "Health & Baby Care"},
    {kUnknown, "Nursery"},
    {kUnknown, "Potty Training"},
    {kUnknown, "Pregnancy & Maternity"},
    {kUnknown, "Safety"},
    {kUnknown, "Strollers & Accessories"},
};
// Personal Care and Oral Care are also rows of the US health table. As keyword searches they are
// kept apart by the search index alone.
const AmazonData::NodeTable AmazonData::Nodes_US_Beauty{
    {kUnknown, "Makeup"},
    {kUnknown, "Skin Care"},
    {kUnknown, "Hair Care"},
    {kUnknown, "Fragrance"},
    {kUnknown, "Tools & Accessories"},
    {kUnknown, "Shave & Hair Removal"},
    {kUnknown, "Personal Care"},
    {kUnknown, "Oral Care"},
};
// With fewer than four rows getRandomNode makes a plain draw, so the same node can come up twice
// in a row, and the remembered positions are left untouched.
const AmazonData::NodeTable AmazonData::Nodes_US_Movies{
    {"2649512011", "Movies"},
    {"2649513011", "TV"},
};
// Descriptions hold ampersands, as in Dairy, Cheese & Eggs. Left as it is in a query, an ampersand
// would end the parameter early, so these texts must go through param, which escapes them.
const AmazonData::NodeTable AmazonData::Nodes_US_Grocery{
    {kUnknown, "Baby Foods"},
    {kUnknown, "Breads & Bakery"},
    {kUnknown, "Breakfast Foods"},
    {kUnknown, "Candy & Chocolate"},
    {kUnknown, "Canned, Jarred & Packaged Foods"},
    {kUnknown, "Coffee, Tea & Beverages"},
    {kUnknown, "Condiments & Salad Dressings"},
    {kUnknown, "Cooking & Baking"},
    {kUnknown, "Dairy, Cheese & Eggs"},
    {kUnknown, "Deli"},
    {kUnknown, "Dried Beans, Grains & Rice"},
    {kUnknown, "Food & Beverage Gifts"},
    {kUnknown, "Fresh Flowers & Live Indoor Plants"},
    {kUnknown, "Frozen"},
    {kUnknown, "Herbs, Spices & Seasonings"},
    {kUnknown, "Jams, Jellies & Sweet Spreads"},
    {kUnknown, "Meat & Seafood"},
    {kUnknown, "Olives, Pickles & Relishes"},
    {kUnknown, "Packaged Meals & Side Dishes"},
    {kUnknown, "Pasta & Noodles"},
    {kUnknown, "Produce"},
    {kUnknown, "Sauces, Gravies & Marinades"},
    {kUnknown, "Snack Foods"},
    {kUnknown, "Soups, Stocks & Broths"},
};
// Category 10 uses the same index name in both marketplaces, so the language of the rows has to
// suit the marketplace they are sent to.
const AmazonData::NodeTable AmazonData::Nodes_US_HealthPersonalCare{
    {kUnknown, "Baby & Child Care"},
    {kUnknown, "Health Care"},
    {kUnknown, "Household Supplies"},
    {kUnknown, "Medical Supplies & Equipment"},
    {kUnknown, "Oral Care"},
    {kUnknown, "Personal Care"},
    {kUnknown, "Sports Nutrition"},
    {kUnknown, "Stationery & Gift Wrapping Supplies"},
    {kUnknown, "Vision Care"},
    {kUnknown, "Vitamins & Dietary Supplements"},
    {kUnknown, "Wellness & Relaxation"},
};
// Adding a first row would at once make hasProducts true for category 11 in the US marketplace and
// put it among the categories drawCategory picks from.
const AmazonData::NodeTable AmazonData::Nodes_US_Fashion{};
// Shares its search index with the lighting table below. The accented letter in Home Décor is both
// shown and sent as part of a keyword.
const AmazonData::NodeTable AmazonData::Nodes_US_HomeGarden{
    {kUnknown, "Kids' Home Store"},
    {kUnknown, "Kitchen & Dining"},
    {kUnknown, "Bedding"},
    {kUnknown, "Bath"},
    {kUnknown, "Furniture"},
    {kUnknown, "Home Décor"},
    {kUnknown, "Irons & Steamers"},
    {kUnknown, "Vacuums & Floor Care"},
    {kUnknown, "Storage & Organization"},
    {kUnknown, "Cleaning Supplies"},
};
// These two ids are what sets category 13 apart from category 12, since both send SearchIndex
// HomeGarden. One id has nine digits and the other six, so no code may count on a fixed length.
const AmazonData::NodeTable AmazonData::Nodes_US_Lighting{
    {"322525011", "Light Bulbs"},
    {"495224", "Lighting & Ceiling Fans"},
};
// Positions run across the lines, not down the columns: Backpacks is 0, Briefcases 1, Gym Bags 2
// and Laptop Bags 3.
const AmazonData::NodeTable AmazonData::Nodes_US_Luggage{
    {kUnknown, "Backpacks"},          {kUnknown, "Briefcases"},     {kUnknown, "Gym Bags"},
    {kUnknown, "Laptop Bags"},        {kUnknown, "Luggage"},        {kUnknown, "Messenger Bags"},
    {kUnknown, "Travel Accessories"}, {kUnknown, "Travel Duffels"}, {kUnknown, "Travel Totes"},
    {kUnknown, "Waist Packs"},
};
// getItem adds the artist and the binding to the title of a product drawn from here. It tests for
// the number 15, so moving this table in the category order would need the same change there.
const AmazonData::NodeTable AmazonData::Nodes_US_Music{
    {kUnknown, "Alternative Rock"},
    {kUnknown, "Blues"},
    {kUnknown, "Broadway & Vocalists"},
    {kUnknown, "Children's Music"},
    {kUnknown, "Christian"},
    {kUnknown, "Classic Rock"},
    {kUnknown, "Classical"},
    {kUnknown, "Comedy & Spoken Word"},
    {kUnknown, "Country"},
    {kUnknown, "Dance & Electronic"},
    {kUnknown, "Folk"},
    {kUnknown, "Gospel"},
    {kUnknown, "Holiday & Wedding"},
    {kUnknown, "Jazz"},
    {kUnknown, "Karaoke"},
    {kUnknown, "Latin Music"},
    {kUnknown, "Metal"},
    {kUnknown, "New Age"},
    {kUnknown, "Opera & Classical Vocal"},
    {kUnknown, "Pop"},
    {kUnknown, "R&B"},
    {kUnknown, "Rap & Hip-Hop"},
    {kUnknown, "Reggae"},
    {kUnknown, "Rock"},
    {kUnknown, "Soundtracks"},
    {kUnknown, "Special Interest"},
    {kUnknown, "World Music"},
};
// A position is not a lasting name for a row: inserting a row moves all later ones, so a position
// must not be stored across a change to the table.
const AmazonData::NodeTable AmazonData::Nodes_US_MusicalInstruments{
    {kUnknown, "Guitars"},
    {kUnknown, "Bass Guitars"},
    {kUnknown, "Ukuleles, Mandolins & Banjos"},
    {kUnknown, "Amplifiers & Effects"},
    {kUnknown, "Drums & Percussion"},
    {kUnknown, "Keyboards & MIDI"},
    {kUnknown, "Band & Orchestra"},
    {kUnknown, "Brass Instruments"},
    {kUnknown, "Stringed Instruments"},
    {kUnknown, "Wind & Woodwind Instruments"},
    {kUnknown, "Instrument Accessories"},
    {kUnknown, "Live Sound & Stage"},
    {kUnknown, "Studio Recording Equipment"},
    {kUnknown, "Electronic Music, DJ & Karaoke"},
};
// Three rows, one short of the four from which getRandomNode avoids repeats; a fourth row would
// switch that on for this table.
const AmazonData::NodeTable AmazonData::Nodes_US_OfficeProducts{
    {kUnknown, "Office & School Supplies"},
    {kUnknown, "Office Electronics"},
    {kUnknown, "Office Furniture & Lighting"},
};
// A single row makes the draw range 0 to 0, so this category asks for the same node each time and
// varies by the item position taken from the answer.
const AmazonData::NodeTable AmazonData::Nodes_US_SportingGoods{
    {"706814011", "Outdoor Recreation"},
};
// Six rows, of which the remembered positions can bar three, so at least three remain to draw
// from.
const AmazonData::NodeTable AmazonData::Nodes_US_Tools{
    {kUnknown, "Building Supplies"},
    {kUnknown, "Measuring & Layout Tools"},
    {kUnknown, "Painting Supplies & Wall Treatments"},
    {kUnknown, "Power & Hand Tools"},
    {kUnknown, "Rough Plumbing"},
    {kUnknown, "Welding & Soldering"},
};
// Empty like the tables of categories 1 and 11. With these three left out, drawCategory picks
// among 17 categories for "en".
const AmazonData::NodeTable AmazonData::Nodes_US_Watches{};

// With rows here, category 1 is open to every language other than "en", since isUS is the only
// test that picks a marketplace.
const AmazonData::NodeTable AmazonData::Nodes_ES_Apparel{
    {kUnknown, "Mujer"}, {kUnknown, "Hombre"}, {kUnknown, "Niña"},
    {kUnknown, "Niño"},  {kUnknown, "Bebé"},   {kUnknown, "Ropa especializada"},
};
// Has the same category number as the US books, so getItem adds the author to these titles as
// well. Rows need not line up with the US table, because one draw stays in one marketplace.
const AmazonData::NodeTable AmazonData::Nodes_ES_Books{
    {kUnknown, "Acción y aventura"},
    {kUnknown, "Arte, cine y fotografía"},
    {kUnknown, "Biografías, diarios y hechos reales"},
    {kUnknown, "Calendarios y agendas"},
    {kUnknown, "Ciencias, tecnología y medicina"},
    {kUnknown, "Consulta"},
    {kUnknown, "Cómics y manga"},
    {kUnknown, "Deporte"},
    {kUnknown, "Derecho"},
    {kUnknown, "Economía y empresa"},
    {kUnknown, "Fantasía, terror y ciencia ficción"},
    {kUnknown, "Ficción histórica"},
    {kUnknown, "Guías de estudio y repaso"},
    {kUnknown, "Historia"},
    {kUnknown, "Hogar, manualidades y estilos de vida"},
    {kUnknown, "Humor"},
    {kUnknown, "Infantil y juvenil"},
    {kUnknown, "Informática, internet y medios digitales"},
    {kUnknown, "Lengua, lingüística y redacción"},
    {kUnknown, "Libros de texto"},
    {kUnknown, "Libros y guías de viaje"},
    {kUnknown, "Literatura y ficción"},
    {kUnknown, "Policíaca, negra y suspense"},
    {kUnknown, "Política"},
    {kUnknown, "Religión"},
    {kUnknown, "Romántica"},
    {kUnknown, "Salud, familia y desarrollo personal"},
    {kUnknown, "Sociedad y ciencias sociales"},
};
// Accented letters, as in Escáneres, are part of the words sent and not only of the text shown.
const AmazonData::NodeTable AmazonData::Nodes_ES_PCHardware{
    {kUnknown, "Almacenamiento de datos externo"},
    {kUnknown, "Altavoces de ordenador"},
    {kUnknown, "Dispositivos de red"},
    {kUnknown, "Dispositivos externos"},
    {kUnknown, "Escáneres"},
    {kUnknown, "Impresoras 3D"},
    {kUnknown, "Impresoras láser y de tinta"},
    {kUnknown, "Monitores"},
    {kUnknown, "Ordenadores de sobremesa"},
    {kUnknown, "Portátiles"},
    {kUnknown, "Proyectores"},
    {kUnknown, "Servidores"},
    {kUnknown, "Tablets"},
    {kUnknown, "Webcams y telefonía VoIP"},
};
// Seventeen rows against 14 in the US table: getRandomNode reads the row count at each draw, so
// the marketplaces need not agree.
const AmazonData::NodeTable AmazonData::Nodes_ES_Toys{
    {kUnknown, "Actividades creativas"},
    {kUnknown, "Aire libre y deportes"},
    {kUnknown, "Bebés y primera infancia"},
    {kUnknown, "Hobbies"},
    {kUnknown, "Instrumentos musicales para niños"},
    {kUnknown, "Juegos de construcción"},
    {kUnknown, "Juegos de imitación"},
    {kUnknown, "Juegos de mesa"},
    {kUnknown, "Juegos para cocinar"},
    {kUnknown, "Juguetes educativos"},
    {kUnknown, "Juguetes electrónicos"},
    {kUnknown, "Marionetas"},
    {kUnknown, "Muñecas y accesorios"},
    {kUnknown, "Muñecos, figuras y playsets"},
    {kUnknown, "Peluches"},
    {kUnknown, "Puzzles y rompecabezas"},
    {kUnknown, "Vehículos de juguete"},
};
// Sillas de coche y accesorios is also a row of the Spanish baby table; the search index,
// Automotive here, makes it a different search.
const AmazonData::NodeTable AmazonData::Nodes_ES_Automotive{
    {kUnknown, "Accesorios para coche"},
    {kUnknown, "Aceites y otros fluidos"},
    {kUnknown, "Cuidado de coche y moto"},
    {kUnknown, "Dispositivos GPS"},
    {kUnknown, "Electrónica para vehículos"},
    {kUnknown, "Motos, accesorios y piezas"},
    {kUnknown, "Neumáticos y llantas para coche"},
    {kUnknown, "Piezas para coche"},
    {kUnknown, "Piezas y repuestos para caravanas"},
    {kUnknown, "Sillas de coche y accesorios"},
    {kUnknown, "Transporte y almacenamiento"},
};
// Sixteen rows, so at least 13 stay free after the three remembered positions are left out.
const AmazonData::NodeTable AmazonData::Nodes_ES_Baby{
    {kUnknown, "Actividad y entretenimiento"},
    {kUnknown, "Cambio de pañales"},
    {kUnknown, "Carritos, sillas de paseo y accesorios"},
    {kUnknown, "Chupetes y mordedores"},
    {kUnknown, "Dormitorio"},
    {kUnknown, "Higiene y cuidado"},
    {kUnknown, "Juguetes para primera infancia"},
    {kUnknown, "Lactancia y alimentación"},
    {kUnknown, "Orinales y taburetes"},
    {kUnknown, "Portabebés"},
    {kUnknown, "Regalos para recién nacidos"},
    {kUnknown, "Remolques de bicicleta"},
    {kUnknown, "Ropa para bebés"},
    {kUnknown, "Seguridad"},
    {kUnknown, "Sillas de coche y accesorios"},
    {kUnknown, "Zapatos"},
};
// Baño e higiene personal and Cuidado del cabello are in the Spanish health table too. The player
// sees the same text for both, and the category number stored in the Item tells them apart.
const AmazonData::NodeTable AmazonData::Nodes_ES_Beauty{
    {kUnknown, "Baño e higiene personal"},
    {kUnknown, "Cuidado de la piel"},
    {kUnknown, "Cuidado del cabello"},
    {kUnknown, "Manicura y pedicura"},
    {kUnknown, "Maquillaje"},
    {kUnknown, "Perfumes y fragancias"},
    {kUnknown, "Utensilios y accesorios"},
};
// Both nodes are known, so category 8 makes no keyword search in either marketplace. A repeat of
// the node is allowed, as with any table this short.
const AmazonData::NodeTable AmazonData::Nodes_ES_DVD{
    {"916701031", "Películas"},
    {"665293031", "TV"},
};
// The whole description goes out as one Keywords value, commas included; a row is not split into
// several searches.
const AmazonData::NodeTable AmazonData::Nodes_ES_Grocery{
    {kUnknown, "Aceites, vinagres y aliños para ensalada"},
    {kUnknown, "Alimentación infantil"},
    {kUnknown, "Aperitivos"},
    {kUnknown, "Bebé y cuidado infantil"},
    {kUnknown, "Café, té y bebidas"},
    {kUnknown, "Carnes, aves y mariscos"},
    {kUnknown, "Cereales y muesli"},
    {kUnknown, "Cervezas, vinos y licores"},
    {kUnknown, "Cestas regalo y regalos gourmet"},
    {kUnknown, "Comida para mascotas"},
    {kUnknown, "Conservas"},
    {kUnknown, "Cuidado y limpieza del hogar"},
    {kUnknown, "Dieta y nutrición"},
    {kUnknown, "Dulces, chocolates y chicles"},
    {kUnknown, "Frutas deshidratadas, frutos secos y semillas"},
    {kUnknown, "Hierbas, especias y condimentos"},
    {kUnknown, "Ingredientes para destilación casera de cerveza y vino"},
    {kUnknown, "Lácteos y alimentos para refrigerar"},
    {kUnknown, "Legumbres, arroces y harinas"},
    {kUnknown, "Mermeladas, miel y pastas para untar"},
    {kUnknown, "Olivas, encurtidos y condimentos"},
    {kUnknown, "Panadería y bollería"},
    {kUnknown, "Pastas y fideos"},
    {kUnknown, "Platos y guarniciones envasados"},
    {kUnknown, "Productos para cocina y repostería"},
    {kUnknown, "Salsas"},
};
// Position 0 is the only row here that sends BrowseNode. Its id is above the range of a 32-bit
// integer, so ids must stay text or use a wider type.
const AmazonData::NodeTable AmazonData::Nodes_ES_HealthPersonalCare{
    {"6479276031", "Accesorios para fumar"},
    {kUnknown, "Afeitado y depilación"},
    {kUnknown, "Baño e higiene personal"},
    {kUnknown, "Bebé y puericultura"},
    {kUnknown, "Bienestar"},
    {kUnknown, "Cuidado bucal"},
    {kUnknown, "Cuidado de la vista"},
    {kUnknown, "Cuidado del cabello"},
    {kUnknown, "Dieta y nutrición"},
    {kUnknown, "Higiene íntima"},
    {kUnknown, "Medicamentos y remedios"},
};
// Mujer, Hombre, Niña and Niño are also the first four rows of the Spanish apparel table. As
// keywords they make sense only together with the search index, which is Jewelry here.
const AmazonData::NodeTable AmazonData::Nodes_ES_Jewelry{
    {kUnknown, "Mujer"}, {kUnknown, "Hombre"},           {kUnknown, "Niña"},
    {kUnknown, "Niño"},  {kUnknown, "Bisutería barata"},
};
// Category 12 searches the index Kitchen in this marketplace, not HomeGarden.
const AmazonData::NodeTable AmazonData::Nodes_ES_Kitchen{
    {kUnknown, "Almacenamiento de cocina y despensa"},
    {kUnknown, "Aspiración, limpieza y planchado"},
    {kUnknown, "Baño"},
    {kUnknown, "Café y té"},
    {kUnknown, "Climatización y calefacción"},
    {kUnknown, "Cubertería, Vajilla y Cristalería"},
    {kUnknown, "Decoración del hogar"},
    {kUnknown, "Jarras, filtros y cartuchos"},
    {kUnknown, "Menaje de cocina"},
    {kUnknown, "Muebles"},
    {kUnknown, "Pequeño electrodoméstico"},
    {kUnknown, "Repostería"},
    {kUnknown, "Textiles del hogar"},
    {kUnknown, "Utensilios"},
};
// Six keyword rows where the US table has two ids: the choice between node and keyword is made per
// row, so one category can work either way in the two marketplaces.
const AmazonData::NodeTable AmazonData::Nodes_ES_Lighting{
    {kUnknown, "Bombillas"},
    {kUnknown, "Iluminación de exterior"},
    {kUnknown, "Iluminación de interior"},
    {kUnknown, "Iluminación de Navidad"},
    {kUnknown, "Iluminación para el baño"},
    {kUnknown, "Linternas y faroles de mano"},
};
const AmazonData::NodeTable AmazonData::Nodes_ES_Luggage{
    {kUnknown, "Bolsas de gimnasia"},
    {kUnknown, "Bolsas y cestas de la compra"},
    {kUnknown, "Bolsos"},
    {kUnknown, "Bolsos bandolera"},
    {kUnknown, "Carteras y monederos"},
    {kUnknown, "Maletas y bolsas de viaje"},
    {kUnknown, "Maletines y bolsas para portátil"},
    {kUnknown, "Mochilas"},
    {kUnknown, "Mochilas y bolsas escolares"},
    {kUnknown, "Riñoneras"},
};
// R&B y soul shows why escaping matters: with a bare ampersand the keyword value would stop at R.
const AmazonData::NodeTable AmazonData::Nodes_ES_Music{
    {kUnknown, "Bandas sonoras"},
    {kUnknown, "Blues"},
    {kUnknown, "Country"},
    {kUnknown, "Dance y electrónica"},
    {kUnknown, "Hard rock y metal"},
    {kUnknown, "Indie y alternativa"},
    {kUnknown, "Infantil"},
    {kUnknown, "Jazz"},
    {kUnknown, "Musicales y cabarets"},
    {kUnknown, "Música clásica"},
    {kUnknown, "Música española"},
    {kUnknown, "Música folk"},
    {kUnknown, "Música latina"},
    {kUnknown, "Música ligera"},
    {kUnknown, "Músicas del mundo y folclore"},
    {kUnknown, "New age"},
    {kUnknown, "Pop"},
    {kUnknown, "R&B y soul"},
    {kUnknown, "Rap y hip-hop"},
    {kUnknown, "Reggae"},
    {kUnknown, "Rock"},
};
const AmazonData::NodeTable AmazonData::Nodes_ES_MusicalInstruments{
    {kUnknown, "Bajos y accesorios"},
    {kUnknown, "Guitarras y accesorios"},
    {kUnknown, "Instrumentos de cuerda"},
    {kUnknown, "Instrumentos de viento"},
    {kUnknown, "Micrófonos"},
    {kUnknown, "Percusión"},
    {kUnknown, "Pianos y teclados"},
    {kUnknown, "Sintetizadores, samplers e instrumentos digitales"},
    {kUnknown, "Sistemas de escenario y megafonía"},
};
const AmazonData::NodeTable AmazonData::Nodes_ES_OfficeProducts{
    {kUnknown, "Arte y manualidades"},
    {kUnknown, "Bolígrafos, lápices y útiles de escritura"},
    {kUnknown, "Calendarios, agendas y organizadores personales"},
    {kUnknown, "Electrónica de oficina"},
    {kUnknown, "Material de oficina"},
    {kUnknown, "Material escolar y educativo"},
    {kUnknown, "Productos de papel para oficina"},
    {kUnknown, "Sobres y suministros para el correo"},
};
// Rows that are not barred by the remembered positions have equal weight, so Fútbol comes up no
// more often than Polo.
const AmazonData::NodeTable AmazonData::Nodes_ES_SportingGoods{
    {kUnknown, "Acampada y senderismo"},
    {kUnknown, "Artes marciales"},
    {kUnknown, "Atletismo"},
    {kUnknown, "Bádminton"},
    {kUnknown, "Baloncesto"},
    {kUnknown, "Balonmano americano"},
    {kUnknown, "Balonmano"},
    {kUnknown, "Béisbol"},
    {kUnknown, "Billar"},
    {kUnknown, "Bolos"},
    {kUnknown, "Bolsas de gimnasia"},
    {kUnknown, "Boxeo"},
    {kUnknown, "Calzado deportivo"},
    {kUnknown, "Ciclismo"},
    {kUnknown, "Danza"},
    {kUnknown, "Dardos y dianas"},
    {kUnknown, "Escalada"},
    {kUnknown, "Fitness y ejercicio"},
    {kUnknown, "Fútbol sala"},
    {kUnknown, "Fútbol"},
    {kUnknown, "Gimnasia"},
    {kUnknown, "Golf"},
    {kUnknown, "Hípica"},
    {kUnknown, "Hockey sobre patines"},
    {kUnknown, "Lucha libre"},
    {kUnknown, "Pádel"},
    {kUnknown, "Patines sobre ruedas"},
    {kUnknown, "Patinetes y equipación"},
    {kUnknown, "Ping pong"},
    {kUnknown, "Polo"},
    {kUnknown, "Rugby"},
    {kUnknown, "Running"},
    {kUnknown, "Skateboarding"},
    {kUnknown, "Squash"},
    {kUnknown, "Tenis"},
    {kUnknown, "Tiro con arco"},
    {kUnknown, "Voleibol"},
};
// Four rows make the smallest table that avoids repeats. If positions 0, 1 and 2 are the
// remembered ones, only 3 is left and getRandomNode redraws until it comes up.
const AmazonData::NodeTable AmazonData::Nodes_ES_Tools{
    {"5940100031", "Cortacéspedes y herramientas eléctricas para exteriores"},
    {kUnknown, "Ferretería"},
    {kUnknown, "Herramientas manuales y eléctricas"},
    {kUnknown, "Prevención y seguridad"},
};
// Draws from these four rows alone settle into a fixed cycle: after 2, 0 and 3 only 1 is free, and
// then only 2 again.
const AmazonData::NodeTable AmazonData::Nodes_ES_Watches{
    {"10117368031", "Hombre"},
    {"10117375031", "Mujer"},
    {"10117360031", "Niño"},
    {"10117364031", "Niña"},
};

// Takes a row number from 0, unlike getNodeBrowse, which takes the category number from 1: for
// category 13 the caller passes 12 here and 13 there.
std::optional<std::string> AmazonData::getCategory(const std::string& idioma, int category) {
  if (category < 0 || category >= 20) return std::nullopt;
  return (isUS(idioma) ? categoriesUS : categoriesES)[static_cast<std::size_t>(category)];
}

// The pointer refers to the static table, so the caller must not free it. Null means a number out
// of range and an empty table means a category without rows; callers test for both.
const AmazonData::NodeTable* AmazonData::getNodeBrowse(const std::string& idioma, int category) {
  return nodeTable(isUS(idioma), category);
}

// The result has three cases: no value for a bad category or position, an empty text for a row
// without an id, and otherwise the digits to send. getItemRandom folds the first two together with
// value_or.
std::optional<std::string> AmazonData::getNodeBrowseId(const std::string& idioma, int category,
                                                       int browseNodePosition) {
  const Node* node = nodeAt(idioma, category, browseNodePosition);
  if (!node) return std::nullopt;
  return node->id;
}

// Every row has a description, so a missing value here means a bad category or position.
std::optional<std::string> AmazonData::getNodeBrowseDesc(const std::string& idioma, int category,
                                                         int browseNodePosition) {
  const Node* node = nodeAt(idioma, category, browseNodePosition);
  if (!node) return std::nullopt;
  return node->desc;
}

// Only the exact text "es" gets a sort: a language such as "ca" uses the Spanish tables but sends
// an empty Sort.
std::string AmazonData::getSort(const std::string& idioma, int) {
  if (idioma != "es") return "";
  std::mt19937 generator = LiveRandom::newGenerator();
  // Both ends are included, hence the minus 1: with one entry the range is 0 to 0.
  std::uniform_int_distribution<std::size_t> pick(0, sortES.size() - 1);
  return sortES[pick(generator)];
}

}  // namespace valomir
