# The player's remarks, the timed lines and the notes of the story levels, each in the
# eight languages in the order of the Localisation fields.
LANGUAGE_FIELDS = ("EnglishText", "SpanishText", "RussianText", "FrenchText", "PortugalText", "ChineseText",
                   "DeutschText", "NorwegianText")

REMARKS = {
    "car": (
        "Empty tank. No fuel, no escape.",
        "Tanque vacío. Sin gasolina no hay escapatoria.",
        "Бак пустой. Без бензина не сбежать.",
        "Réservoir vide. Sans essence, pas d'évasion.",
        "Tanque vazio. Sem gasolina, sem fuga.",
        "油箱是空的。没有油，就逃不掉。",
        "Der Tank ist leer. Ohne Benzin keine Flucht.",
        "Tanken er tom. Uten bensin, ingen flukt."),
    "garage_door": (
        "Locked tight. The garage key must be in that house somewhere.",
        "Bien cerrada. La llave del garaje debe de estar en esa casa.",
        "Заперто намертво. Ключ от гаража где-то в том доме.",
        "Bien verrouillée. La clé du garage doit être dans cette maison.",
        "Bem trancada. A chave da garagem deve estar naquela casa.",
        "锁得死死的。车库钥匙一定在那栋房子里。",
        "Fest verschlossen. Der Garagenschlüssel muss in dem Haus sein.",
        "Godt låst. Garasjenøkkelen må være et sted i det huset."),
    "mine_door": (
        "Boarded up. To keep people out... or something in.",
        "Tapiada. Para que nadie entre... o para que algo no salga.",
        "Заколочено. Чтобы никто не вошёл... или что-то не вышло.",
        "Condamnée. Pour empêcher d'entrer... ou de sortir.",
        "Fechada com tábuas. Para ninguém entrar... ou algo não sair.",
        "用木板钉死了。不让人进去……还是不让什么东西出来？",
        "Zugenagelt. Damit keiner reinkommt... oder etwas nicht raus.",
        "Spikret igjen. For å holde folk ute... eller noe inne."),
    "mailbox": (
        "Addressed to Mr. Vorgo. Nothing inside but bread coupons.",
        "Para el señor Vorgo. Dentro, solo cupones de pan.",
        "Господину Ворго. Внутри одни купоны на хлеб.",
        "Pour M. Vorgo. Rien dedans, à part des bons pour du pain.",
        "Para o senhor Vorgo. Dentro, só cupons de pão.",
        "收件人：沃尔戈先生。里面只有面包优惠券。",
        "An Herrn Vorgo. Drinnen nur Brotgutscheine.",
        "Til herr Vorgo. Bare brødkuponger oppi."),
    "tv": (
        "One channel: ducks. Always ducks. He's been taking notes.",
        "Un solo canal: patos. Siempre patos. Ha tomado apuntes.",
        "Один канал: утки. Всегда утки. Он ещё и конспектировал.",
        "Une seule chaîne : des canards. Toujours. Il a pris des notes.",
        "Um só canal: patos. Sempre patos. Ele andou tomando notas.",
        "只有一个频道：鸭子。永远是鸭子。他还做了笔记。",
        "Nur ein Sender: Enten. Immer Enten. Er hat mitgeschrieben.",
        "Bare én kanal: ender. Alltid ender. Han har tatt notater."),
    "bathtub": (
        "The bath is full of soggy breadcrumbs. I don't want to know.",
        "La bañera está llena de migas mojadas. Prefiero no saberlo.",
        "Ванна полна размокших крошек. Не хочу знать зачем.",
        "La baignoire est pleine de miettes. Je ne veux pas savoir.",
        "A banheira está cheia de migalhas. Prefiro não saber.",
        "浴缸里全是泡烂的面包屑。我不想知道为什么。",
        "Die Wanne ist voller nasser Brotkrumen. Ich will's nicht wissen.",
        "Badekaret er fullt av bløte brødsmuler. Jeg vil ikke vite det."),
    # Hints answered by things rather than asked about.
    "boards": (
        "Nailed shut. I need something to pry these boards off.",
        "Clavado. Necesito algo para arrancar estas tablas.",
        "Заколочено. Нужно чем-то отодрать эти доски.",
        "Cloué. Il me faut de quoi arracher ces planches.",
        "Pregado. Preciso de algo para arrancar estas tábuas.",
        "钉死了。我得找个东西把这些木板撬下来。",
        "Zugenagelt. Ich brauche etwas, um die Bretter abzuhebeln.",
        "Spikret igjen. Jeg trenger noe å brekke av plankene med."),
    "hurt": (
        "Ouch! The glass cut my hand. I need to bandage it.",
        "¡Ay! El cristal me ha cortado la mano. Tengo que vendarla.",
        "Ай! Порезал руку о стекло. Надо её перевязать.",
        "Aïe ! Le verre m'a coupé la main. Il faut la bander.",
        "Ai! O vidro cortou minha mão. Preciso enfaixá-la.",
        "哎哟！玻璃划破了我的手。得把它包扎起来。",
        "Au! Das Glas hat mir die Hand zerschnitten. Ich muss sie verbinden.",
        "Au! Glasset skar meg i hånden. Jeg må bandasjere den."),
    "bandage_no_scissors": (
        "A roll of bandage. I need something to cut it with.",
        "Un rollo de venda. Necesito algo para cortarla.",
        "Рулон бинта. Нужно чем-то его отрезать.",
        "Un rouleau de bande. Il me faut de quoi la couper.",
        "Um rolo de atadura. Preciso de algo para cortá-la.",
        "一卷绷带。我得找个东西把它剪开。",
        "Eine Rolle Verband. Ich brauche etwas zum Abschneiden.",
        "En rull bandasje. Jeg trenger noe å klippe den med."),
    "bandage_cut": (
        "Cut and wrapped. My hand is fine now.",
        "Cortada y vendada. Ya tengo bien la mano.",
        "Отрезал и перевязал. Рука в порядке.",
        "Coupée et bandée. Ma main va mieux.",
        "Cortada e enfaixada. Minha mão está bem agora.",
        "剪好也包好了。手没事了。",
        "Abgeschnitten und verbunden. Der Hand geht es wieder gut.",
        "Klippet og bandasjert. Hånden er fin nå."),
}

LINES = {
    "wake_up": (
        "My head... That statue in the park. It was a duck. A real one.",
        "Mi cabeza... Aquella estatua del parque. Era un pato. De verdad.",
        "Моя голова... Та статуя в парке. Это была утка. Настоящая.",
        "Ma tête... Cette statue au parc. C'était un canard. Un vrai.",
        "Minha cabeça... Aquela estátua do parque. Era um pato de verdade.",
        "我的头……公园里那座雕像。那是一只鸭子。一只真鸭子。",
        "Mein Kopf... Die Statue im Park. Das war eine Ente. Eine echte.",
        "Hodet mitt... Statuen i parken. Det var en and. En ekte en."),
    "house": (
        "Smells of wet feathers. Quiet now... keep it that way.",
        "Huele a plumas mojadas. Silencio... que siga así.",
        "Пахнет мокрыми перьями. Тихо... пусть так и будет.",
        "Ça sent la plume mouillée. Silence... pourvu que ça dure.",
        "Cheiro de penas molhadas. Silêncio... que continue assim.",
        "一股湿羽毛的味道。很安静……最好一直这样。",
        "Es riecht nach nassen Federn. Still... das soll so bleiben.",
        "Det lukter våte fjær. Stille... la det forbli sånn."),
    "stairs": (
        "The floorboards creak up here. If he hears me, I hide.",
        "Aquí arriba cruje el suelo. Si me oye, me escondo.",
        "Тут скрипят половицы. Если он услышит, я прячусь.",
        "Le plancher grince, ici. S'il m'entend, je me cache.",
        "O assoalho range aqui em cima. Se ele me ouvir, eu me escondo.",
        "楼上的地板吱吱作响。要是他听见了，我就躲起来。",
        "Hier oben knarren die Dielen. Hört er mich, verstecke ich mich.",
        "Gulvplankene knirker her oppe. Hører han meg, gjemmer jeg meg."),
}

NOTES = {
    "diary": (
        "Day 12.\n\nThe duck has taken my house. He wears my waistcoat and eats all the bread.\n\n"
        "He walks his rounds day and night. If he spots you, don't freeze: run. He never follows far.\n\n"
        "I am writing this from the wardrobe.\n\nP.S. The safe upstairs: 4 7 1...",
        "Día 12.\n\nEl pato se ha quedado con mi casa. Lleva mi chaleco y se come todo el pan.\n\n"
        "Hace sus rondas día y noche. Si te ve, no te quedes quieto: corre. Nunca te sigue muy lejos.\n\n"
        "Escribo esto desde el armario.\n\nP. D.: Caja fuerte de arriba: 4 7 1...",
        "День 12.\n\nУтка забрала мой дом. Он носит мою жилетку и съедает весь хлеб.\n\n"
        "Он обходит комнаты днём и ночью. Если он тебя заметил, не замирай: беги. Далеко он не гонится.\n\n"
        "Пишу это из шкафа.\n\nИ ещё: сейф наверху — 4 7 1...",
        "Jour 12.\n\nLe canard a pris ma maison. Il porte mon gilet et mange tout le pain.\n\n"
        "Il fait sa ronde jour et nuit. S'il te voit, ne reste pas figé : cours. Il ne suit jamais bien loin.\n\n"
        "J'écris ceci depuis l'armoire.\n\nP.-S. Le coffre d'en haut : 4 7 1...",
        "Dia 12.\n\nO pato tomou minha casa. Ele usa meu colete e come todo o pão.\n\n"
        "Faz a ronda dia e noite. Se ele te vir, não congele: corra. Ele nunca segue por muito tempo.\n\n"
        "Escrevo isto de dentro do guarda-roupa.\n\nP.S. Cofre lá de cima: 4 7 1...",
        "第十二天。\n\n那只鸭子占了我的房子。他穿着我的马甲，吃光了所有面包。\n\n"
        "他日夜在屋里巡逻。要是被他发现，别愣着：快跑。他从来追不远。\n\n"
        "我是躲在衣柜里写下这些的。\n\n又及：楼上保险箱：4 7 1……",
        "Tag 12.\n\nDer Enterich hat mein Haus genommen. Er trägt meine Weste und frisst das ganze Brot.\n\n"
        "Tag und Nacht dreht er seine Runden. Sieht er dich, erstarre nicht: lauf. Weit folgt er nie.\n\n"
        "Ich schreibe dies aus dem Kleiderschrank.\n\nPS: Der Tresor oben: 4 7 1...",
        "Dag 12.\n\nAnda har tatt huset mitt. Han går med vesten min og spiser opp alt brødet.\n\n"
        "Han går runder dag og natt. Ser han deg, ikke stivne: løp. Han følger aldri langt.\n\n"
        "Jeg skriver dette fra klesskapet.\n\nPS: Safen oppe: 4 7 1..."),
    "to_do": (
        "TO DO (V.)\n\n1. Bread.\n2. More bread.\n3. Find the guest. Guests who hide in wardrobes get no bread.\n"
        "4. Check the wardrobes. (I always forget.)\n5. Change the safe code. It still ends 9 2 6.",
        "POR HACER (V.)\n\n1. Pan.\n2. Más pan.\n3. Encontrar al invitado. Los que se esconden en armarios se quedan sin pan.\n"
        "4. Mirar en los armarios. (Siempre se me olvida.)\n5. Cambiar el código de la caja fuerte. Aún acaba en 9 2 6.",
        "ДЕЛА (В.)\n\n1. Хлеб.\n2. Ещё хлеба.\n3. Найти гостя. Кто прячется в шкафу, остаётся без хлеба.\n"
        "4. Проверить шкафы. (Вечно забываю.)\n5. Сменить код сейфа. Он всё ещё кончается на 9 2 6.",
        "À FAIRE (V.)\n\n1. Du pain.\n2. Encore du pain.\n3. Trouver l'invité. Qui se cache dans une armoire n'aura pas de pain.\n"
        "4. Fouiller les armoires. (J'oublie toujours.)\n5. Changer le code du coffre. Il finit toujours par 9 2 6.",
        "A FAZER (V.)\n\n1. Pão.\n2. Mais pão.\n3. Achar o convidado. Quem se esconde no guarda-roupa fica sem pão.\n"
        "4. Olhar os guarda-roupas. (Eu sempre esqueço.)\n5. Trocar o código do cofre. Ainda termina em 9 2 6.",
        "待办事项（沃尔戈）\n\n一、面包。\n二、更多面包。\n三、找到客人。躲进衣柜的客人没有面包吃。\n"
        "四、检查衣柜。（我总是忘记。）\n五、换掉保险箱密码。结尾还是 9 2 6。",
        "ZU ERLEDIGEN (V.)\n\n1. Brot.\n2. Mehr Brot.\n3. Den Gast finden. Wer sich im Schrank versteckt, kriegt kein Brot.\n"
        "4. Die Schränke durchsuchen. (Vergesse ich immer.)\n5. Den Tresorcode ändern. Er endet immer noch auf 9 2 6.",
        "Å GJØRE (V.)\n\n1. Brød.\n2. Mer brød.\n3. Finne gjesten. Den som gjemmer seg i skapet, får ikke brød.\n"
        "4. Sjekke skapene. (Jeg glemmer det alltid.)\n5. Bytte koden på safen. Den slutter fortsatt på 9 2 6."),
    "pot": (
        "I buried this where he never digs.\n\n"
        "The strange little key in my toolbox is not for this house. It fits a door deep inside the old mine.\n\n"
        "The toolbox is behind the panel, two bolts. - E.",
        "Enterré esto donde él nunca cava.\n\n"
        "La extraña llavecita de mi caja de herramientas no es de esta casa. Abre una puerta en lo hondo de la vieja mina.\n\n"
        "La caja está detrás del panel, dos tornillos. - E.",
        "Я закопал это там, где он никогда не роет.\n\n"
        "Странный маленький ключ в моём ящике с инструментами не от этого дома. Он подходит к двери глубоко в старой шахте.\n\n"
        "Ящик за панелью, на двух болтах. - Э.",
        "J'ai enterré ceci là où il ne creuse jamais.\n\n"
        "La drôle de petite clé de ma boîte à outils n'est pas pour cette maison. Elle ouvre une porte tout au fond de la vieille mine.\n\n"
        "La boîte est derrière le panneau, deux boulons. - E.",
        "Enterrei isto onde ele nunca cava.\n\n"
        "A chavinha estranha da minha caixa de ferramentas não é desta casa. Ela abre uma porta lá no fundo da mina velha.\n\n"
        "A caixa está atrás do painel, dois parafusos. - E.",
        "我把这个埋在他从来不挖的地方。\n\n"
        "我工具箱里那把奇怪的小钥匙不是这栋房子的。它能打开老矿井深处的一扇门。\n\n"
        "工具箱在那块面板后面，有两颗螺栓。",
        "Ich habe das vergraben, wo er nie gräbt.\n\n"
        "Der seltsame kleine Schlüssel in meinem Werkzeugkasten ist nicht für dieses Haus. Er passt zu einer Tür tief in der alten Mine.\n\n"
        "Der Kasten liegt hinter der Platte, zwei Bolzen. - E.",
        "Jeg gravde ned dette der han aldri graver.\n\n"
        "Den rare lille nøkkelen i verktøykassen min hører ikke til dette huset. Den passer til en dør dypt inne i den gamle gruva.\n\n"
        "Kassen ligger bak panelet, to bolter. - E."),
    "warning": (
        "If you are reading this, he brought you here too.\n\n"
        "He took my garage key and locked it in the safe up here. The car has no fuel: there is a canister down in the cellar.\n\n"
        "When he runs at you, shut yourself in a wardrobe and hold your breath. Good luck.",
        "Si lees esto, a ti también te trajo aquí.\n\n"
        "Me quitó la llave del garaje y la guardó en la caja fuerte de esta planta. El coche no tiene gasolina: hay un bidón en el sótano.\n\n"
        "Cuando corra hacia ti, enciérrate en un armario y contén la respiración. Suerte.",
        "Если ты это читаешь, он притащил сюда и тебя.\n\n"
        "Он отнял у меня ключ от гаража и запер его в сейфе на этом этаже. В машине нет бензина: канистра внизу, в подвале.\n\n"
        "Когда он бросится за тобой, закройся в шкафу и не дыши. Удачи.",
        "Si tu lis ceci, il t'a amené ici, toi aussi.\n\n"
        "Il m'a pris la clé du garage et l'a enfermée dans le coffre-fort, à cet étage. La voiture n'a plus d'essence : il y a un bidon à la cave.\n\n"
        "Quand il te fonce dessus, enferme-toi dans une armoire et retiens ton souffle. Bonne chance.",
        "Se você está lendo isto, ele trouxe você também.\n\n"
        "Ele tirou de mim a chave da garagem e a trancou no cofre deste andar. O carro está sem gasolina: há um galão no porão.\n\n"
        "Quando ele correr atrás de você, feche-se num guarda-roupa e prenda a respiração. Boa sorte.",
        "如果你在读这张纸条，说明他也把你抓来了。\n\n"
        "他抢走了我的车库钥匙，锁在这层楼的保险箱里。车里没有油：地下室里有一个油桶。\n\n"
        "他冲向你的时候，躲进衣柜，关上门，屏住呼吸。祝你好运。",
        "Wenn du das liest, hat er dich auch hergebracht.\n\n"
        "Er hat mir den Garagenschlüssel abgenommen und im Tresor hier oben eingeschlossen. Das Auto hat kein Benzin: Im Keller steht ein Kanister.\n\n"
        "Rennt er auf dich zu, schließ dich in einen Schrank ein und halt die Luft an. Viel Glück.",
        "Hvis du leser dette, har han tatt deg hit også.\n\n"
        "Han tok garasjenøkkelen fra meg og låste den inne i safen her oppe. Bilen har ikke bensin: det står en kanne i kjelleren.\n\n"
        "Når han løper etter deg, lukk deg inne i et skap og hold pusten. Lykke til."),
}


def localised(texts):
    return dict(zip(LANGUAGE_FIELDS, texts), Language=1)
