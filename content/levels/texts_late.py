# The texts of the later levels (the Dungeon, the Mine, the car's escape and the Escape),
# each in the eight languages in the order of the Localisation fields. The remarks, lines
# and notes join texts.py's tables, so that common.story_bits() finds them by key.
import texts as T

REMARKS = {
    "gate_shut": (
        "The tank is full. Now the garage gate has to open.",
        "El depósito está lleno. Ahora hay que abrir la puerta del garaje.",
        "Бак полон. Теперь надо открыть ворота гаража.",
        "Le réservoir est plein. Reste à ouvrir la porte du garage.",
        "O tanque está cheio. Agora é preciso abrir o portão da garagem.",
        "油箱加满了。现在得把车库门打开。",
        "Der Tank ist voll. Jetzt muss das Garagentor auf.",
        "Tanken er full. Nå må garasjeporten opp."),
    "cell_door": (
        "Locked from outside. He took the keys with him.",
        "Cerrada por fuera. Se llevó las llaves.",
        "Заперто снаружи. Ключи он унёс с собой.",
        "Verrouillée de l'extérieur. Il a emporté les clés.",
        "Trancada por fora. Ele levou as chaves.",
        "门从外面锁上了。他把钥匙带走了。",
        "Von außen verriegelt. Die Schlüssel hat er mitgenommen.",
        "Låst fra utsiden. Han tok nøklene med seg."),
    "cracked_wall": (
        "The rock is cracked right through. A few good throws might bring it down.",
        "La roca está agrietada de arriba abajo. Unas buenas pedradas podrían tirarla.",
        "Порода треснула насквозь. Пара хороших бросков — и она рухнет.",
        "La roche est fendue de part en part. Quelques bons jets pourraient la faire tomber.",
        "A rocha está rachada de ponta a ponta. Umas boas pedradas podem derrubá-la.",
        "岩壁裂透了。用石头狠狠砸几下，也许就能砸开。",
        "Der Fels ist durchgehend gerissen. Ein paar kräftige Würfe könnten ihn einstürzen lassen.",
        "Berget er sprukket tvers gjennom. Noen gode kast kan få det til å rase."),
    "crane": (
        "An old magnet crane. The lever on its post still moves.",
        "Una vieja grúa con imán. La palanca del poste todavía se mueve.",
        "Старый кран с магнитом. Рычаг на столбе ещё двигается.",
        "Une vieille grue à aimant. Le levier sur son poteau bouge encore.",
        "Um velho guindaste com ímã. A alavanca no poste ainda se mexe.",
        "一台旧磁力吊车。柱子上的拉杆还能扳动。",
        "Ein alter Magnetkran. Der Hebel an seinem Pfosten bewegt sich noch.",
        "En gammel magnetkran. Spaken på stolpen rører seg fortsatt."),
    "road_sign": (
        "\"Town 3 km\". Three kilometres. I can run that.",
        "\"Pueblo 3 km\". Tres kilómetros. Puedo correrlos.",
        "«Город 3 км». Три километра. Добегу.",
        "« Ville 3 km ». Trois kilomètres. Je peux les courir.",
        "\"Cidade 3 km\". Três quilômetros. Dá para correr.",
        "“距小镇 3 公里”。三公里。我跑得到。",
        "„Stadt 3 km\". Drei Kilometer. Das schaffe ich.",
        "«By 3 km». Tre kilometer. Det klarer jeg å løpe."),
    "wreck": (
        "The car is finished. So is the gate he built across the road.",
        "El coche está destrozado. Igual que la verja que puso en la carretera.",
        "Машине конец. Как и воротам, которые он поставил поперёк дороги.",
        "La voiture est fichue. Tout comme la barrière qu'il avait mise en travers de la route.",
        "O carro acabou. Assim como a cancela que ele pôs na estrada.",
        "车彻底报废了。他拦在路上的那道门也一样。",
        "Das Auto ist hinüber. Genau wie das Tor, das er über die Straße gebaut hat.",
        "Bilen er ødelagt. Det samme er porten han satte opp over veien."),
}

LINES = {
    "wire": (
        "A pole is down, and its wire is still sparking. I'm not going near that.",
        "Ha caído un poste y el cable todavía echa chispas. No pienso acercarme.",
        "Столб упал, а провод всё ещё искрит. Туда я не пойду.",
        "Un poteau est tombé et son fil crépite encore. Je n'approche pas de ça.",
        "Um poste caiu e o fio ainda solta faíscas. Não vou chegar perto.",
        "一根电线杆倒了，电线还在冒火花。我可不靠近。",
        "Ein Mast ist umgestürzt, und sein Draht sprüht noch Funken. Da gehe ich nicht hin.",
        "En stolpe har falt, og ledningen gnistrer fortsatt. Dit går jeg ikke."),
    "cave_in": (
        "That timber is rotten. One wrong step in there and the roof comes down.",
        "Esa madera está podrida. Un mal paso ahí dentro y se viene abajo el techo.",
        "Крепь прогнила. Один неверный шаг — и потолок рухнет.",
        "Ce boisage est pourri. Un faux pas là-dedans et le plafond s'effondre.",
        "Essa madeira está podre. Um passo em falso ali dentro e o teto desaba.",
        "那些木撑已经烂了。走错一步，顶棚就会塌下来。",
        "Das Holz ist morsch. Ein falscher Schritt da drin, und die Decke kommt runter.",
        "Tømmeret er råttent. Ett feiltrinn der inne, og taket raser."),
    "cellar": (
        "Cold and damp down here. Somebody has been keeping... guests.",
        "Frío y humedad aquí abajo. Alguien ha estado guardando... invitados.",
        "Холодно и сыро. Кто-то здесь держит... гостей.",
        "Froid et humide, ici. Quelqu'un a gardé des... invités.",
        "Frio e úmido aqui embaixo. Alguém andou guardando... convidados.",
        "下面又冷又潮。有人一直在这里关着……客人。",
        "Kalt und feucht hier unten. Jemand hat hier... Gäste gehalten.",
        "Kaldt og fuktig her nede. Noen har holdt på... gjester."),
    "cell": (
        "Locked in. But that toolbox under the cot... and the wall behind it is crumbling.",
        "Encerrado. Pero esa caja de herramientas bajo el catre... y la pared de detrás se desmorona.",
        "Заперт. Но под нарами ящик с инструментами... а стена за ним крошится.",
        "Enfermé. Mais cette caisse à outils sous le lit... et le mur derrière s'effrite.",
        "Trancado. Mas tem uma caixa de ferramentas sob o catre... e a parede atrás está esfarelando.",
        "被锁住了。可床底下有个工具箱……后面那堵墙也快塌了。",
        "Eingesperrt. Aber der Werkzeugkasten unter der Pritsche... und die Wand dahinter bröckelt.",
        "Innelåst. Men verktøykassen under brisken... og veggen bak den smuldrer."),
    "store": (
        "A fuel canister! That's what the car in the garage needs.",
        "¡Un bidón de gasolina! Justo lo que necesita el coche del garaje.",
        "Канистра с бензином! Как раз то, что нужно машине в гараже.",
        "Un bidon d'essence ! C'est ce qu'il faut à la voiture du garage.",
        "Um galão de gasolina! É disso que o carro da garagem precisa.",
        "一桶汽油！车库里那辆车正需要它。",
        "Ein Benzinkanister! Genau das braucht das Auto in der Garage.",
        "En bensinkanne! Det er det bilen i garasjen trenger."),
    "mine": (
        "The old mine. Good thing I kept the flashlight.",
        "La vieja mina. Menos mal que me quedé la linterna.",
        "Старая шахта. Хорошо, что фонарик при мне.",
        "La vieille mine. Heureusement que j'ai gardé la lampe torche.",
        "A velha mina. Ainda bem que fiquei com a lanterna.",
        "旧矿井。幸好我带着手电筒。",
        "Die alte Mine. Gut, dass ich die Taschenlampe behalten habe.",
        "Den gamle gruven. Godt at jeg tok med lommelykten."),
    "escape": (
        "The car is wrecked, but I'm out. Now run, before he catches up!",
        "El coche está hecho trizas, pero he salido. ¡Ahora corre, antes de que me alcance!",
        "Машина разбита, но я выбрался. Теперь бежать, пока он не догнал!",
        "La voiture est en miettes, mais je suis dehors. Cours, avant qu'il ne me rattrape !",
        "O carro ficou destruído, mas eu saí. Agora corra, antes que ele me alcance!",
        "车撞毁了，但我逃出来了。快跑，别让他追上！",
        "Das Auto ist Schrott, aber ich bin draußen. Jetzt lauf, bevor er mich einholt!",
        "Bilen er vraket, men jeg er ute. Løp nå, før han tar meg igjen!"),
    "gate": (
        "The gate! And the town lights behind it!",
        "¡La verja! ¡Y detrás, las luces del pueblo!",
        "Ворота! А за ними огни города!",
        "Le portail ! Et derrière, les lumières de la ville !",
        "O portão! E atrás dele, as luzes da cidade!",
        "大门！门后就是小镇的灯光！",
        "Das Tor! Und dahinter die Lichter der Stadt!",
        "Porten! Og lysene fra byen bak den!"),
}

NOTES = {
    "supper": (
        "SUPPER (V.)\n\nMonday: bread.\nTuesday: bread soup.\nWednesday: the guest in the cellar? No. Bread.\n\n"
        "Remember: keep the cellar door locked. Keep the canister away from the guests.",
        "CENA (V.)\n\nLunes: pan.\nMartes: sopa de pan.\nMiércoles: ¿el invitado del sótano? No. Pan.\n\n"
        "Recordar: cerrar con llave la puerta del sótano. El bidón, lejos de los invitados.",
        "УЖИН (В.)\n\nПонедельник: хлеб.\nВторник: хлебный суп.\nСреда: гость из подвала? Нет. Хлеб.\n\n"
        "Не забыть: дверь в подвал держать запертой. Канистру прятать от гостей.",
        "SOUPER (V.)\n\nLundi : du pain.\nMardi : soupe au pain.\nMercredi : l'invité de la cave ? Non. Du pain.\n\n"
        "Ne pas oublier : fermer la porte de la cave à clé. Le bidon, loin des invités.",
        "JANTAR (V.)\n\nSegunda: pão.\nTerça: sopa de pão.\nQuarta: o convidado do porão? Não. Pão.\n\n"
        "Lembrar: manter a porta do porão trancada. O galão, longe dos convidados.",
        "晚餐（沃尔戈）\n\n星期一：面包。\n星期二：面包汤。\n星期三：地下室里的客人？不。面包。\n\n"
        "记住：地下室的门要锁好。油桶别让客人碰到。",
        "ABENDBROT (V.)\n\nMontag: Brot.\nDienstag: Brotsuppe.\nMittwoch: der Gast im Keller? Nein. Brot.\n\n"
        "Merken: die Kellertür abschließen. Den Kanister von den Gästen fernhalten.",
        "KVELDSMAT (V.)\n\nMandag: brød.\nTirsdag: brødsuppe.\nOnsdag: gjesten i kjelleren? Nei. Brød.\n\n"
        "Husk: hold kjellerdøren låst. Hold kanna unna gjestene."),
    "foreman": (
        "FOREMAN'S LOG\n\nDay 3. The men refuse to go past the cracked gallery. They say something big and white "
        "waddles in the dark and eats their lunch.\n\nDay 4. Sealed the lower chamber with the odd lock. "
        "The key went to the house up the hill.\n\nDay 5. We are leaving.",
        "DIARIO DEL CAPATAZ\n\nDía 3. Los hombres no quieren pasar de la galería agrietada. Dicen que algo grande y blanco "
        "anda a trompicones en la oscuridad y se come su almuerzo.\n\nDía 4. Sellamos la cámara inferior con la cerradura rara. "
        "La llave fue a parar a la casa de la colina.\n\nDía 5. Nos vamos.",
        "ЖУРНАЛ ПРОРАБА\n\nДень 3. Люди отказываются идти дальше треснувшей штольни. Говорят, в темноте ковыляет что-то "
        "большое и белое и съедает их обед.\n\nДень 4. Запечатали нижнюю камеру странным замком. "
        "Ключ отдали в дом на холме.\n\nДень 5. Мы уходим.",
        "JOURNAL DU CONTREMAÎTRE\n\nJour 3. Les hommes refusent de dépasser la galerie fendue. Ils disent qu'une grosse chose "
        "blanche se dandine dans le noir et mange leur déjeuner.\n\nJour 4. Chambre basse scellée avec l'étrange serrure. "
        "La clé est partie à la maison sur la colline.\n\nJour 5. Nous partons.",
        "DIÁRIO DO CAPATAZ\n\nDia 3. Os homens se recusam a passar da galeria rachada. Dizem que algo grande e branco "
        "anda gingando no escuro e come o almoço deles.\n\nDia 4. Selamos a câmara de baixo com a fechadura estranha. "
        "A chave foi para a casa no alto do morro.\n\nDia 5. Vamos embora.",
        "工头日志\n\n第三天。工人们不肯再往裂开的巷道那边走。他们说黑暗里有个又大又白的东西摇摇摆摆地走来走去，"
        "还偷吃他们的午饭。\n\n第四天。用那把古怪的锁封住了下面的石室。钥匙送到了山上那栋房子里。\n\n第五天。我们撤了。",
        "LOGBUCH DES VORARBEITERS\n\nTag 3. Die Männer weigern sich, an der rissigen Strecke vorbeizugehen. Sie sagen, etwas "
        "Großes, Weißes watschelt im Dunkeln herum und frisst ihr Mittagessen.\n\nTag 4. Die untere Kammer mit dem seltsamen "
        "Schloss versiegelt. Der Schlüssel ging an das Haus auf dem Hügel.\n\nTag 5. Wir gehen.",
        "FORMANNENS LOGG\n\nDag 3. Karene nekter å gå forbi den sprukne stollen. De sier at noe stort og hvitt vralter rundt "
        "i mørket og spiser matpakkene deres.\n\nDag 4. Forseglet det nederste kammeret med den rare låsen. "
        "Nøkkelen gikk til huset oppe på bakken.\n\nDag 5. Vi drar."),
}

# The hint panel by the rock piles, and its button.
THROW_HINT = {
    "text": (
        "Rocks: press the action button (E) at a pile to take one, then throw it with Throw (left Alt). "
        "Only a hard throw cracks rock.",
        "Piedras: pulsa el botón de acción (E) junto a un montón para coger una y lánzala con Lanzar (Alt izquierdo). "
        "Solo un lanzamiento fuerte agrieta la roca.",
        "Камни: нажми кнопку действия у кучи, чтобы взять камень, и брось его кнопкой «Бросить». "
        "Скала трескается только от сильного броска.",
        "Pierres : appuie sur le bouton d'action (E) près d'un tas pour en prendre une, puis lance-la avec Lancer "
        "(Alt gauche). Seul un lancer puissant fend la roche.",
        "Pedras: aperte o botão de ação (E) num monte para pegar uma e jogue-a com Lançar (Alt esquerdo). "
        "Só um arremesso forte racha a rocha.",
        "石头：在石堆旁按动作键拿起一块，再用“投掷”扔出去。只有用力扔才能砸裂岩石。",
        "Steine: Drück an einem Haufen die Aktionstaste (E), um einen zu nehmen, und wirf ihn mit Werfen (linke Alt). "
        "Nur ein harter Wurf spaltet den Fels.",
        "Steiner: trykk på handlingsknappen (E) ved en haug for å ta en, og kast den med Kast (venstre Alt). "
        "Bare et hardt kast sprekker berget."),
    "ok": ("Got it", "Entendido", "Понятно", "Compris", "Entendi", "知道了", "Verstanden", "Skjønner"),
}

# The dungeon conversation: Vorgo's two pages and the player's answers.
DIALOGUE = {
    "speaker": ("Vorgo", "Vorgo", "Ворго", "Vorgo", "Vorgo", "沃尔戈", "Vorgo", "Vorgo"),
    "page0": (
        "Well, well. A guest in my cellar. You have been all over my house... Interesting, isn't it?",
        "Vaya, vaya. Un invitado en mi sótano. Has recorrido toda mi casa... Interesante, ¿verdad?",
        "Так-так. Гость в моём подвале. Ты облазил весь мой дом... Интересно, правда?",
        "Tiens, tiens. Un invité dans ma cave. Tu as fouillé toute ma maison... Intéressant, n'est-ce pas ?",
        "Ora, ora. Um convidado no meu porão. Você andou pela casa toda... Interessante, não é?",
        "哟，哟。我的地下室来客人了。你把我的房子都转遍了……很有意思，对吧？",
        "Sieh an, sieh an. Ein Gast in meinem Keller. Du warst überall in meinem Haus... Interessant, nicht wahr?",
        "Se, se. En gjest i kjelleren min. Du har vært over hele huset mitt... Interessant, ikke sant?"),
    "yes0": ("Yes... very interesting.", "Sí... muy interesante.", "Да... очень интересно.", "Oui... très intéressant.",
             "Sim... muito interessante.", "是……很有意思。", "Ja... sehr interessant.", "Ja... veldig interessant."),
    "no0": ("No. It smells of wet bread.", "No. Huele a pan mojado.", "Нет. Тут пахнет мокрым хлебом.",
            "Non. Ça sent le pain mouillé.", "Não. Cheira a pão molhado.", "不。一股湿面包味。",
            "Nein. Es riecht nach nassem Brot.", "Nei. Det lukter vått brød."),
    "page1": (
        "Guests who snoop stay for supper. In the cell, where I keep them fresh. Quack.",
        "Los invitados fisgones se quedan a cenar. En la celda, donde los guardo frescos. Cuac.",
        "Любопытные гости остаются на ужин. В камере, где они не портятся. Кря.",
        "Les invités fouineurs restent pour le souper. Dans la cellule, où je les garde au frais. Coin.",
        "Convidados bisbilhoteiros ficam para o jantar. Na cela, onde eu os mantenho fresquinhos. Quac.",
        "爱打听的客人要留下来吃晚饭。关进牢房，保鲜。嘎。",
        "Neugierige Gäste bleiben zum Abendbrot. In der Zelle, da bleiben sie frisch. Quak.",
        "Nysgjerrige gjester blir til kveldsmat. I cellen, der holder de seg ferske. Kvakk."),
    "attack": ("Attack him!", "¡Atácalo!", "Напасть на него!", "L'attaquer !", "Atacá-lo!", "揍他！", "Angreifen!",
               "Angrip ham!"),
    "give_up": ("Give up", "Rendirse", "Сдаться", "Se rendre", "Render-se", "投降", "Aufgeben", "Gi opp"),
}

# The ending panel.
ENDING = {
    "title": ("You escaped!", "¡Has escapado!", "Ты сбежал!", "Tu t'es échappé !", "Você escapou!", "你逃出来了！",
              "Du bist entkommen!", "Du slapp unna!"),
    "text": (
        "Behind you, Vorgo stops at the gate and quacks into the night. The road to town is yours. "
        "For now.",
        "Detrás de ti, Vorgo se detiene en la verja y grazna a la noche. La carretera al pueblo es tuya. "
        "Por ahora.",
        "Позади тебя Ворго останавливается у ворот и крякает в ночь. Дорога в город свободна. "
        "Пока что.",
        "Derrière toi, Vorgo s'arrête au portail et cancane dans la nuit. La route de la ville est à toi. "
        "Pour l'instant.",
        "Atrás de você, Vorgo para no portão e grasna para a noite. A estrada até a cidade é sua. "
        "Por enquanto.",
        "沃尔戈在你身后的大门口停下，对着夜色嘎嘎直叫。通往小镇的路属于你了。至少现在是。",
        "Hinter dir bleibt Vorgo am Tor stehen und quakt in die Nacht. Die Straße in die Stadt gehört dir. "
        "Fürs Erste.",
        "Bak deg stopper Vorgo ved porten og kvakker ut i natten. Veien til byen er din. "
        "Foreløpig."),
    "credits": (
        "Credits\n\nStory, levels and code: the Vorgo team\nMusic and sound: made by the game itself\n"
        "Thanks for playing!",
        "Créditos\n\nHistoria, niveles y código: el equipo de Vorgo\nMúsica y sonido: creados por el propio juego\n"
        "¡Gracias por jugar!",
        "Титры\n\nСюжет, уровни и код: команда Ворго\nМузыка и звук: созданы самой игрой\n"
        "Спасибо за игру!",
        "Générique\n\nHistoire, niveaux et code : l'équipe Vorgo\nMusique et son : créés par le jeu lui-même\n"
        "Merci d'avoir joué !",
        "Créditos\n\nHistória, fases e código: a equipe Vorgo\nMúsica e som: criados pelo próprio jogo\n"
        "Obrigado por jogar!",
        "制作人员\n\n故事、关卡与程序：沃尔戈团队\n音乐与音效：由游戏自己生成\n感谢游玩！",
        "Abspann\n\nGeschichte, Level und Code: das Vorgo-Team\nMusik und Klang: vom Spiel selbst erzeugt\n"
        "Danke fürs Spielen!",
        "Rulletekst\n\nHistorie, brett og kode: Vorgo-teamet\nMusikk og lyd: laget av spillet selv\n"
        "Takk for at du spilte!"),
    "menu": ("Main menu", "Menú principal", "Главное меню", "Menu principal", "Menu principal", "主菜单", "Hauptmenü",
             "Hovedmeny"),
}

for table, extra in ((T.REMARKS, REMARKS), (T.LINES, LINES), (T.NOTES, NOTES)):
    for key in extra:
        assert key not in table, f"text key '{key}' is taken"
    table.update(extra)
