// The catalogue's constant tables. Node ids not fixed by the game's design are browse
// nodes of their marketplace's search index named by the description; BrowseNodeLookup
// (AmazonWebService::queryGetAllBrowseNodes) is how a maintainer checks one against the
// live service.
#include "catalogue/AmazonData.h"

#include <random>

#include "catalogue/LiveRandom.h"

namespace valomir {

namespace {

const AmazonData::NodeTable* nodeTable(bool us, int category) {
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
  if (category < 1 || category > 20) return nullptr;
  return (us ? kUS : kES)[static_cast<std::size_t>(category - 1)];
}

const AmazonData::Node* nodeAt(const std::string& idioma, int category, int position) {
  const AmazonData::NodeTable* table = AmazonData::getNodeBrowse(idioma, category);
  if (!table || position < 0 || position >= static_cast<int>(table->size())) return nullptr;
  return &(*table)[static_cast<std::size_t>(position)];
}

}  // namespace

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

const std::vector<std::string> AmazonData::sortES = {"relevancerank"};

const AmazonData::NodeTable AmazonData::Nodes_US_Apparel{};
const AmazonData::NodeTable AmazonData::Nodes_US_Books{
    {"1", "Arts & Photography"},
    {"2", "Biographies & Memoirs"},
    {"3", "Business & Money"},
    {"4", "Children's Books"},
    {"12290", "Christian Books & Bibles"},
    {"4366", "Comics & Graphic Novels"},
    {"5", "Computers & Technology"},
    {"6", "Cookbooks, Food & Wine"},
    {"48", "Crafts, Hobbies & Home"},
    {"8975347011", "Education & Teaching"},
    {"173507", "Engineering & Transportation"},
    {"301889", "Gay & Lesbian"},
    {"10", "Health, Fitness & Dieting"},
    {"9", "History"},
    {"86", "Humor & Entertainment"},
    {"10777", "Law"},
    {"17", "Literature & Fiction"},
    {"173514", "Medical Books"},
    {"18", "Mystery, Thriller & Suspense"},
    {"20", "Parenting & Relationships"},
    {"3377866011", "Politics & Social Sciences"},
    {"21", "Reference"},
    {"22", "Religion & Spirituality"},
    {"23", "Romance"},
    {"75", "Science & Math"},
    {"25", "Science Fiction & Fantasy"},
    {"4736", "Self-Help"},
    {"26", "Sports & Outdoors"},
    {"28", "Teen & Young Adult"},
    {"5267710011", "Test Preparation"},
    {"27", "Travel"},
};
const AmazonData::NodeTable AmazonData::Nodes_US_PCHardware{
    {"2643435011", "Computers & Tablets"},
    {"3973957011", "Data Storage"},
    {"2118231011", "External Components"},
    {"3828203011", "Monitors"},
    {"1971347011", "Networking Products"},
    {"6120667011", "Printers"},
    {"1431643011", "Scanners"},
    {"5155448011", "Servers"},
};
const AmazonData::NodeTable AmazonData::Nodes_US_Toys{
    {"196601011", "Baby & Toddler Toys"},
    {"9340297011", "Dolls & Accessories"},
    {"2161008011", "Dress Up & Pretend Play"},
    {"5068706011", "Kids' Electronics"},
    {"9169000011", "Games"},
    {"2937065011", "Grown-Up Toys"},
    {"5562039011", "Learning & Education"},
    {"8103007011", "Novelty & Gag Toys"},
    {"6356814011", "Puppets"},
    {"9499983011", "Puzzles"},
    {"7926551011", "Stuffed Animals & Plush Toys"},
    {"9359710011", "Toy Remote Control & Play Vehicles"},
    {"1708521011", "Tricycles, Scooters & Wagons"},
    {"3147123011", "Video Games"},
};
const AmazonData::NodeTable AmazonData::Nodes_US_Automotive{
    {"9289841011", "Car Care"},
    {"7600781011", "Car Electronics & Accessories"},
    {"1674576011", "Exterior Accessories"},
    {"9721293011", "Interior Accessories"},
    {"5962673011", "Motorcycle & Powersports"},
    {"6880869011", "Oils & Fluids"},
    {"5524453011", "Performance Parts & Accessories"},
    {"6796173011", "Replacement Parts"},
    {"3526409011", "RV Parts & Accessories"},
    {"2707692011", "Tires & Wheels"},
    {"8868440011", "Tools & Equipment"},
    {"7953466011", "Automotive Enthusiast Merchandise"},
    {"9438068011", "Heavy Duty & Commercial Vehicle Equipment"},
};
const AmazonData::NodeTable AmazonData::Nodes_US_Baby{
    {"196601011", "Baby & Toddler Toys"},
    {"5159543011", "Baby Stationery"},
    {"1170553011", "Bathing & Skin Care"},
    {"8674736011", "Car Seats & Accessories"},
    {"4162058011", "Diapering"},
    {"6930636011", "Feeding"},
    {"2615103011", "Gear"},
    {"5578211011", "Gifts"},
    {"3186778011", "Health & Baby Care"},
    {"5980100011", "Nursery"},
    {"2804861011", "Potty Training"},
    {"8202584011", "Pregnancy & Maternity"},
    {"7597967011", "Safety"},
    {"1731769011", "Strollers & Accessories"},
};
const AmazonData::NodeTable AmazonData::Nodes_US_Beauty{
    {"6949596011", "Makeup"},
    {"6599716011", "Skin Care"},
    {"2944982011", "Hair Care"},
    {"3052919011", "Fragrance"},
    {"6581617011", "Tools & Accessories"},
    {"6924903011", "Shave & Hair Removal"},
    {"2442337011", "Personal Care"},
    {"6670205011", "Oral Care"},
};
const AmazonData::NodeTable AmazonData::Nodes_US_Movies{
    {"2649512011", "Movies"},
    {"2649513011", "TV"},
};
const AmazonData::NodeTable AmazonData::Nodes_US_Grocery{
    {"5285211011", "Baby Foods"},
    {"2013414011", "Breads & Bakery"},
    {"2323281011", "Breakfast Foods"},
    {"1661521011", "Candy & Chocolate"},
    {"7095557011", "Canned, Jarred & Packaged Foods"},
    {"1576775011", "Coffee, Tea & Beverages"},
    {"6284522011", "Condiments & Salad Dressings"},
    {"4618599011", "Cooking & Baking"},
    {"2293340011", "Dairy, Cheese & Eggs"},
    {"8656190011", "Deli"},
    {"1661214011", "Dried Beans, Grains & Rice"},
    {"1043101011", "Food & Beverage Gifts"},
    {"7989657011", "Fresh Flowers & Live Indoor Plants"},
    {"7377764011", "Frozen"},
    {"4468197011", "Herbs, Spices & Seasonings"},
    {"6957284011", "Jams, Jellies & Sweet Spreads"},
    {"2776501011", "Meat & Seafood"},
    {"4057810011", "Olives, Pickles & Relishes"},
    {"3574675011", "Packaged Meals & Side Dishes"},
    {"1467577011", "Pasta & Noodles"},
    {"9679012011", "Produce"},
    {"7021333011", "Sauces, Gravies & Marinades"},
    {"1754051011", "Snack Foods"},
    {"5287947011", "Soups, Stocks & Broths"},
};
const AmazonData::NodeTable AmazonData::Nodes_US_HealthPersonalCare{
    {"1604300011", "Baby & Child Care"},
    {"4901430011", "Health Care"},
    {"1190149011", "Household Supplies"},
    {"8666535011", "Medical Supplies & Equipment"},
    {"5567135011", "Oral Care"},
    {"7942089011", "Personal Care"},
    {"9115820011", "Sports Nutrition"},
    {"5389543011", "Stationery & Gift Wrapping Supplies"},
    {"3752933011", "Vision Care"},
    {"8300528011", "Vitamins & Dietary Supplements"},
    {"4952474011", "Wellness & Relaxation"},
};
const AmazonData::NodeTable AmazonData::Nodes_US_Fashion{};
const AmazonData::NodeTable AmazonData::Nodes_US_HomeGarden{
    {"6760830011", "Kids' Home Store"},
    {"4477488011", "Kitchen & Dining"},
    {"6990059011", "Bedding"},
    {"5190594011", "Bath"},
    {"5381865011", "Furniture"},
    {"2436865011", "Home Décor"},
    {"4034039011", "Irons & Steamers"},
    {"3548651011", "Vacuums & Floor Care"},
    {"8875011011", "Storage & Organization"},
    {"8485391011", "Cleaning Supplies"},
};
const AmazonData::NodeTable AmazonData::Nodes_US_Lighting{
    {"322525011", "Light Bulbs"},
    {"495224", "Lighting & Ceiling Fans"},
};
const AmazonData::NodeTable AmazonData::Nodes_US_Luggage{
    {"1983204011", "Backpacks"},
    {"6162184011", "Briefcases"},
    {"9999938011", "Gym Bags"},
    {"2547054011", "Laptop Bags"},
    {"6497078011", "Luggage"},
    {"8941866011", "Messenger Bags"},
    {"4684910011", "Travel Accessories"},
    {"4587723011", "Travel Duffels"},
    {"9190906011", "Travel Totes"},
    {"9370946011", "Waist Packs"},
};
const AmazonData::NodeTable AmazonData::Nodes_US_Music{
    {"4690128011", "Alternative Rock"},
    {"5281449011", "Blues"},
    {"7785728011", "Broadway & Vocalists"},
    {"9338937011", "Children's Music"},
    {"1223329011", "Christian"},
    {"1354951011", "Classic Rock"},
    {"8406436011", "Classical"},
    {"1632220011", "Comedy & Spoken Word"},
    {"7844793011", "Country"},
    {"5005446011", "Dance & Electronic"},
    {"4981171011", "Folk"},
    {"6859632011", "Gospel"},
    {"6840820011", "Holiday & Wedding"},
    {"8815359011", "Jazz"},
    {"1381290011", "Karaoke"},
    {"6080869011", "Latin Music"},
    {"3068042011", "Metal"},
    {"4547890011", "New Age"},
    {"7436405011", "Opera & Classical Vocal"},
    {"7799425011", "Pop"},
    {"8994369011", "R&B"},
    {"8936924011", "Rap & Hip-Hop"},
    {"5908845011", "Reggae"},
    {"2771414011", "Rock"},
    {"6185631011", "Soundtracks"},
    {"1931203011", "Special Interest"},
    {"9611237011", "World Music"},
};
const AmazonData::NodeTable AmazonData::Nodes_US_MusicalInstruments{
    {"6870519011", "Guitars"},
    {"6021018011", "Bass Guitars"},
    {"3521865011", "Ukuleles, Mandolins & Banjos"},
    {"6734193011", "Amplifiers & Effects"},
    {"7727565011", "Drums & Percussion"},
    {"8130506011", "Keyboards & MIDI"},
    {"6613892011", "Band & Orchestra"},
    {"6280870011", "Brass Instruments"},
    {"2654444011", "Stringed Instruments"},
    {"9497610011", "Wind & Woodwind Instruments"},
    {"6408817011", "Instrument Accessories"},
    {"8728770011", "Live Sound & Stage"},
    {"6808432011", "Studio Recording Equipment"},
    {"6527439011", "Electronic Music, DJ & Karaoke"},
};
const AmazonData::NodeTable AmazonData::Nodes_US_OfficeProducts{
    {"2109770011", "Office & School Supplies"},
    {"5525277011", "Office Electronics"},
    {"5861083011", "Office Furniture & Lighting"},
};
const AmazonData::NodeTable AmazonData::Nodes_US_SportingGoods{
    {"706814011", "Outdoor Recreation"},
};
const AmazonData::NodeTable AmazonData::Nodes_US_Tools{
    {"1367872011", "Building Supplies"},
    {"1581930011", "Measuring & Layout Tools"},
    {"1545715011", "Painting Supplies & Wall Treatments"},
    {"6262134011", "Power & Hand Tools"},
    {"2350649011", "Rough Plumbing"},
    {"8197719011", "Welding & Soldering"},
};
const AmazonData::NodeTable AmazonData::Nodes_US_Watches{};

const AmazonData::NodeTable AmazonData::Nodes_ES_Apparel{
    {"4078298031", "Mujer"}, {"419703031", "Hombre"}, {"5505537031", "Niña"},
    {"513884031", "Niño"},   {"4544525031", "Bebé"},  {"8233869031", "Ropa especializada"},
};
const AmazonData::NodeTable AmazonData::Nodes_ES_Books{
    {"25456414031", "Acción y aventura"},
    {"529521031", "Arte, cine y fotografía"},
    {"402436031", "Biografías, diarios y hechos reales"},
    {"2956953031", "Calendarios y agendas"},
    {"971198031", "Ciencias, tecnología y medicina"},
    {"91239054031", "Consulta"},
    {"832090031", "Cómics y manga"},
    {"424356031", "Deporte"},
    {"240284031", "Derecho"},
    {"973505031", "Economía y empresa"},
    {"235396031", "Fantasía, terror y ciencia ficción"},
    {"4157917031", "Ficción histórica"},
    {"506143031", "Guías de estudio y repaso"},
    {"5546276031", "Historia"},
    {"327880031", "Hogar, manualidades y estilos de vida"},
    {"929898031", "Humor"},
    {"930900031", "Infantil y juvenil"},
    {"1872976031", "Informática, internet y medios digitales"},
    {"1879077031", "Lengua, lingüística y redacción"},
    {"29905442031", "Libros de texto"},
    {"67242549031", "Libros y guías de viaje"},
    {"97536414031", "Literatura y ficción"},
    {"12311954031", "Policíaca, negra y suspense"},
    {"64171027031", "Política"},
    {"9589395031", "Religión"},
    {"64631771031", "Romántica"},
    {"494485031", "Salud, familia y desarrollo personal"},
    {"64249447031", "Sociedad y ciencias sociales"},
};
const AmazonData::NodeTable AmazonData::Nodes_ES_PCHardware{
    {"681767031", "Almacenamiento de datos externo"},
    {"7271709031", "Altavoces de ordenador"},
    {"3206965031", "Dispositivos de red"},
    {"906874031", "Dispositivos externos"},
    {"452814031", "Escáneres"},
    {"150865031", "Impresoras 3D"},
    {"70465203031", "Impresoras láser y de tinta"},
    {"6464556031", "Monitores"},
    {"38397993031", "Ordenadores de sobremesa"},
    {"78595989031", "Portátiles"},
    {"51398274031", "Proyectores"},
    {"124973031", "Servidores"},
    {"915206031", "Tablets"},
    {"4236735031", "Webcams y telefonía VoIP"},
};
const AmazonData::NodeTable AmazonData::Nodes_ES_Toys{
    {"77169691031", "Actividades creativas"},
    {"62856626031", "Aire libre y deportes"},
    {"74761018031", "Bebés y primera infancia"},
    {"79529473031", "Hobbies"},
    {"5093596031", "Instrumentos musicales para niños"},
    {"924477031", "Juegos de construcción"},
    {"30380686031", "Juegos de imitación"},
    {"467735031", "Juegos de mesa"},
    {"253504031", "Juegos para cocinar"},
    {"57064633031", "Juguetes educativos"},
    {"6040878031", "Juguetes electrónicos"},
    {"395891031", "Marionetas"},
    {"96348697031", "Muñecas y accesorios"},
    {"83042903031", "Muñecos, figuras y playsets"},
    {"786459031", "Peluches"},
    {"9868248031", "Puzzles y rompecabezas"},
    {"587741031", "Vehículos de juguete"},
};
const AmazonData::NodeTable AmazonData::Nodes_ES_Automotive{
    {"6500167031", "Accesorios para coche"},
    {"528496031", "Aceites y otros fluidos"},
    {"56857870031", "Cuidado de coche y moto"},
    {"36808826031", "Dispositivos GPS"},
    {"12206157031", "Electrónica para vehículos"},
    {"4998931031", "Motos, accesorios y piezas"},
    {"2440696031", "Neumáticos y llantas para coche"},
    {"2980293031", "Piezas para coche"},
    {"988749031", "Piezas y repuestos para caravanas"},
    {"5794416031", "Sillas de coche y accesorios"},
    {"742531031", "Transporte y almacenamiento"},
};
const AmazonData::NodeTable AmazonData::Nodes_ES_Baby{
    {"8061767031", "Actividad y entretenimiento"},
    {"17762280031", "Cambio de pañales"},
    {"3843947031", "Carritos, sillas de paseo y accesorios"},
    {"269921031", "Chupetes y mordedores"},
    {"8910637031", "Dormitorio"},
    {"10674262031", "Higiene y cuidado"},
    {"22919564031", "Juguetes para primera infancia"},
    {"72159755031", "Lactancia y alimentación"},
    {"58263609031", "Orinales y taburetes"},
    {"631163031", "Portabebés"},
    {"78885150031", "Regalos para recién nacidos"},
    {"1394450031", "Remolques de bicicleta"},
    {"13876892031", "Ropa para bebés"},
    {"78227643031", "Seguridad"},
    {"952086031", "Sillas de coche y accesorios"},
    {"35375484031", "Zapatos"},
};
const AmazonData::NodeTable AmazonData::Nodes_ES_Beauty{
    {"646085031", "Baño e higiene personal"},
    {"344631031", "Cuidado de la piel"},
    {"612250031", "Cuidado del cabello"},
    {"54933224031", "Manicura y pedicura"},
    {"34245257031", "Maquillaje"},
    {"441389031", "Perfumes y fragancias"},
    {"2708610031", "Utensilios y accesorios"},
};
const AmazonData::NodeTable AmazonData::Nodes_ES_DVD{
    {"916701031", "Películas"},
    {"665293031", "TV"},
};
const AmazonData::NodeTable AmazonData::Nodes_ES_Grocery{
    {"7387006031", "Aceites, vinagres y aliños para ensalada"},
    {"60037497031", "Alimentación infantil"},
    {"20434711031", "Aperitivos"},
    {"12761569031", "Bebé y cuidado infantil"},
    {"31876220031", "Café, té y bebidas"},
    {"5518916031", "Carnes, aves y mariscos"},
    {"67283073031", "Cereales y muesli"},
    {"85173339031", "Cervezas, vinos y licores"},
    {"796789031", "Cestas regalo y regalos gourmet"},
    {"24882041031", "Comida para mascotas"},
    {"78904787031", "Conservas"},
    {"5622515031", "Cuidado y limpieza del hogar"},
    {"630335031", "Dieta y nutrición"},
    {"7752346031", "Dulces, chocolates y chicles"},
    {"10276638031", "Frutas deshidratadas, frutos secos y semillas"},
    {"164404031", "Hierbas, especias y condimentos"},
    {"2105828031", "Ingredientes para destilación casera de cerveza y vino"},
    {"97662153031", "Lácteos y alimentos para refrigerar"},
    {"1727253031", "Legumbres, arroces y harinas"},
    {"882092031", "Mermeladas, miel y pastas para untar"},
    {"346219031", "Olivas, encurtidos y condimentos"},
    {"34886301031", "Panadería y bollería"},
    {"24986598031", "Pastas y fideos"},
    {"53929395031", "Platos y guarniciones envasados"},
    {"730742031", "Productos para cocina y repostería"},
    {"5804092031", "Salsas"},
};
const AmazonData::NodeTable AmazonData::Nodes_ES_HealthPersonalCare{
    {"6479276031", "Accesorios para fumar"},
    {"2373580031", "Afeitado y depilación"},
    {"9647950031", "Baño e higiene personal"},
    {"5020517031", "Bebé y puericultura"},
    {"167804031", "Bienestar"},
    {"73284285031", "Cuidado bucal"},
    {"618253031", "Cuidado de la vista"},
    {"7915993031", "Cuidado del cabello"},
    {"990139031", "Dieta y nutrición"},
    {"212173031", "Higiene íntima"},
    {"9327479031", "Medicamentos y remedios"},
};
const AmazonData::NodeTable AmazonData::Nodes_ES_Jewelry{
    {"54275076031", "Mujer"}, {"371412031", "Hombre"},           {"80398771031", "Niña"},
    {"567124031", "Niño"},    {"466832031", "Bisutería barata"},
};
const AmazonData::NodeTable AmazonData::Nodes_ES_Kitchen{
    {"89543465031", "Almacenamiento de cocina y despensa"},
    {"84983792031", "Aspiración, limpieza y planchado"},
    {"7600071031", "Baño"},
    {"571371031", "Café y té"},
    {"2426610031", "Climatización y calefacción"},
    {"3255869031", "Cubertería, Vajilla y Cristalería"},
    {"10756829031", "Decoración del hogar"},
    {"74095229031", "Jarras, filtros y cartuchos"},
    {"356172031", "Menaje de cocina"},
    {"325652031", "Muebles"},
    {"71128227031", "Pequeño electrodoméstico"},
    {"3470993031", "Repostería"},
    {"9401853031", "Textiles del hogar"},
    {"50613317031", "Utensilios"},
};
const AmazonData::NodeTable AmazonData::Nodes_ES_Lighting{
    {"225744031", "Bombillas"},
    {"26959950031", "Iluminación de exterior"},
    {"84415049031", "Iluminación de interior"},
    {"348279031", "Iluminación de Navidad"},
    {"308068031", "Iluminación para el baño"},
    {"440646031", "Linternas y faroles de mano"},
};
const AmazonData::NodeTable AmazonData::Nodes_ES_Luggage{
    {"9134121031", "Bolsas de gimnasia"},
    {"9952167031", "Bolsas y cestas de la compra"},
    {"483541031", "Bolsos"},
    {"3202489031", "Bolsos bandolera"},
    {"913889031", "Carteras y monederos"},
    {"49303960031", "Maletas y bolsas de viaje"},
    {"2723521031", "Maletines y bolsas para portátil"},
    {"675648031", "Mochilas"},
    {"497586031", "Mochilas y bolsas escolares"},
    {"5474868031", "Riñoneras"},
};
const AmazonData::NodeTable AmazonData::Nodes_ES_Music{
    {"206488031", "Bandas sonoras"},
    {"233938031", "Blues"},
    {"885740031", "Country"},
    {"529734031", "Dance y electrónica"},
    {"3789389031", "Hard rock y metal"},
    {"2490804031", "Indie y alternativa"},
    {"51923190031", "Infantil"},
    {"4851991031", "Jazz"},
    {"703897031", "Musicales y cabarets"},
    {"6106917031", "Música clásica"},
    {"4764071031", "Música española"},
    {"5949069031", "Música folk"},
    {"807268031", "Música latina"},
    {"7087766031", "Música ligera"},
    {"42667563031", "Músicas del mundo y folclore"},
    {"9486598031", "New age"},
    {"4203102031", "Pop"},
    {"98750993031", "R&B y soul"},
    {"511276031", "Rap y hip-hop"},
    {"150026031", "Reggae"},
    {"6170716031", "Rock"},
};
const AmazonData::NodeTable AmazonData::Nodes_ES_MusicalInstruments{
    {"8251305031", "Bajos y accesorios"},
    {"3790969031", "Guitarras y accesorios"},
    {"79987292031", "Instrumentos de cuerda"},
    {"75963498031", "Instrumentos de viento"},
    {"411638031", "Micrófonos"},
    {"19700668031", "Percusión"},
    {"483161031", "Pianos y teclados"},
    {"646006031", "Sintetizadores, samplers e instrumentos digitales"},
    {"9787075031", "Sistemas de escenario y megafonía"},
};
const AmazonData::NodeTable AmazonData::Nodes_ES_OfficeProducts{
    {"593349031", "Arte y manualidades"},
    {"1135856031", "Bolígrafos, lápices y útiles de escritura"},
    {"146915031", "Calendarios, agendas y organizadores personales"},
    {"1956180031", "Electrónica de oficina"},
    {"9474680031", "Material de oficina"},
    {"83114768031", "Material escolar y educativo"},
    {"935680031", "Productos de papel para oficina"},
    {"18310434031", "Sobres y suministros para el correo"},
};
const AmazonData::NodeTable AmazonData::Nodes_ES_SportingGoods{
    {"6592071031", "Acampada y senderismo"},
    {"570864031", "Artes marciales"},
    {"7762491031", "Atletismo"},
    {"367585031", "Bádminton"},
    {"16664701031", "Baloncesto"},
    {"66061394031", "Balonmano americano"},
    {"59599157031", "Balonmano"},
    {"7273814031", "Béisbol"},
    {"7004476031", "Billar"},
    {"28469705031", "Bolos"},
    {"12956541031", "Bolsas de gimnasia"},
    {"4271384031", "Boxeo"},
    {"43704357031", "Calzado deportivo"},
    {"7157179031", "Ciclismo"},
    {"58400292031", "Danza"},
    {"8764866031", "Dardos y dianas"},
    {"9915646031", "Escalada"},
    {"240422031", "Fitness y ejercicio"},
    {"65051477031", "Fútbol sala"},
    {"6395319031", "Fútbol"},
    {"83197330031", "Gimnasia"},
    {"7621559031", "Golf"},
    {"754035031", "Hípica"},
    {"1869672031", "Hockey sobre patines"},
    {"228042031", "Lucha libre"},
    {"58871105031", "Pádel"},
    {"75707580031", "Patines sobre ruedas"},
    {"8046367031", "Patinetes y equipación"},
    {"528831031", "Ping pong"},
    {"5392836031", "Polo"},
    {"14760038031", "Rugby"},
    {"127111031", "Running"},
    {"1240235031", "Skateboarding"},
    {"5245248031", "Squash"},
    {"7311444031", "Tenis"},
    {"9739679031", "Tiro con arco"},
    {"3792774031", "Voleibol"},
};
const AmazonData::NodeTable AmazonData::Nodes_ES_Tools{
    {"5940100031", "Cortacéspedes y herramientas eléctricas para exteriores"},
    {"1153255031", "Ferretería"},
    {"751592031", "Herramientas manuales y eléctricas"},
    {"42851764031", "Prevención y seguridad"},
};
const AmazonData::NodeTable AmazonData::Nodes_ES_Watches{
    {"10117368031", "Hombre"},
    {"10117375031", "Mujer"},
    {"10117360031", "Niño"},
    {"10117364031", "Niña"},
};

std::optional<std::string> AmazonData::getCategory(const std::string& idioma, int category) {
  if (category < 0 || category >= 20) return std::nullopt;
  return (isUS(idioma) ? categoriesUS : categoriesES)[static_cast<std::size_t>(category)];
}

const AmazonData::NodeTable* AmazonData::getNodeBrowse(const std::string& idioma, int category) {
  return nodeTable(isUS(idioma), category);
}

std::optional<std::string> AmazonData::getNodeBrowseId(const std::string& idioma, int category,
                                                       int browseNodePosition) {
  const Node* node = nodeAt(idioma, category, browseNodePosition);
  if (!node) return std::nullopt;
  return node->id;
}

std::optional<std::string> AmazonData::getNodeBrowseDesc(const std::string& idioma, int category,
                                                         int browseNodePosition) {
  const Node* node = nodeAt(idioma, category, browseNodePosition);
  if (!node) return std::nullopt;
  return node->desc;
}

std::string AmazonData::getSort(const std::string& idioma, int) {
  if (idioma != "es") return "";
  std::mt19937 generator = LiveRandom::newGenerator();
  std::uniform_int_distribution<std::size_t> pick(0, sortES.size() - 1);
  return sortES[pick(generator)];
}

}  // namespace valomir
