program EchoLab;
{ Четыре звуковых эффекта урока "Звуки": шумы болота, скрип двери,
  пикирующий самолёт и лесные шумы.

  Каждый эффект - отдельная процедура. Он сделан только из тонов
  (Sound), тишины (NoSound) и пауз (Delay): всё время звука задают
  вызовы Delay, сами вызовы Sound почти не занимают времени.

  Шумы болота, скрип двери и лесные шумы повторяются, пока не нажата
  клавиша Esc; другие клавиши они пропускают. Клавиша проверяется
  один раз за цикл, в его конце, после NoSound. Самолёт звучит один
  раз, около 14 секунд, и прервать его нельзя. }

uses Crt;

const
  Esc = #27;

var
  SoundKey: Char;   { последняя клавиша, прочитанная во время эффекта }

{ Проверка клавиши в конце цикла: если клавиша нажата, она читается
  в SoundKey. У функциональных клавиш (F1, стрелки) ReadKey даёт
  сначала #0, а потом код клавиши; такая клавиша даёт SoundKey = #0. }
procedure CheckKey;
begin
  if KeyPressed then
  begin
    SoundKey := ReadKey;
    if SoundKey = #0 then
    begin
      SoundKey := ReadKey;
      SoundKey := #0;
    end;
  end;
end;

{ Чирикание: тон поднимается от 2000 до 3999 Гц без пауз. Оно длится
  ровно столько, сколько идут 2000 вызовов Sound, и слышно как
  короткий взлёт. }
procedure Chirp;
var
  F: Integer;
begin
  for F := 2000 to 3999 do
    Sound(F);
  NoSound;
end;

{ Шумы болота: 20 коротких кваканий около случайной частоты B, потом
  иногда чирикание, случайная пауза и снова иногда чирикание. }
procedure Swamp;
var
  B, I: Integer;
begin
  repeat
    B := Random(500) + 2000;
    for I := 1 to 20 do
    begin
      Sound(B + Random(100));
      Delay(7);
      NoSound;
      Delay(40);
    end;
    if Random(2) = 1 then
      Chirp;
    Delay(Random(800) + 100);
    if Random(2) = 1 then
      Chirp;
    CheckKey;
  until SoundKey = Esc;
  NoSound;
end;

{ Скрип двери: три тона по очереди (A, B и C) ползут вниз, 50 раз;
  потом дверь захлопывается: три низких тона и секунда тишины. }
procedure Door;
var
  A, B, C, I: Integer;
begin
  repeat
    A := 1040;
    B := 8000;
    C := 100;
    for I := 1 to 50 do
    begin
      Sound(A);
      Dec(A, 20);
      Delay(2);
      Sound(B);
      Dec(B, 40);
      Delay(1);
      Sound(C);
      Dec(C);
      Delay(1);
      NoSound;
      Delay(15);
    end;
    { дверь захлопнулась }
    Delay(200);
    Sound(400);
    Delay(4);
    Sound(300);
    Delay(4);
    Sound(100);
    Delay(10);
    NoSound;
    Delay(1000);
    CheckKey;
  until SoundKey = Esc;
end;

{ Мотор: два тона винта, 700 и 500 Гц, по 3 мс, Times раз. }
procedure Engine(Times: Integer);
var
  I: Integer;
begin
  for I := 1 to Times do
  begin
    Sound(700);
    Delay(3);
    Sound(500);
    Delay(3);
  end;
end;

{ Пикирующий самолёт: мотор, перебои мотора, снова мотор, пике и удар
  о землю. Клавиша во время эффекта не проверяется; нажатая клавиша
  читается в конце. }
procedure Dive;
var
  A, B, I: Integer;
begin
  A := 700;
  B := 500;
  Engine(500);
  { мотор чихает: иногда замолкает на 50..149 мс }
  for I := 1 to 500 do
  begin
    Sound(700);
    Delay(3);
    Sound(500);
    Delay(3);
    if Random(50) = 0 then
    begin
      NoSound;
      Delay(Random(100) + 50);
    end;
  end;
  NoSound;
  Delay(300);
  Engine(200);
  { пике: тона мотора медленно падают, над ними ровный вой 800 Гц }
  for I := 1 to 400 do
  begin
    Sound(A);
    Delay(3);
    Sound(B);
    Delay(3);
    Sound(800);
    Delay(3);
    if Random(2) = 0 then
    begin
      Dec(A, 2);
      Dec(B, 2);
    end;
  end;
  NoSound;
  Delay(200);
  { удар о землю: 1500 случайных тонов от 40 до 639 Гц по 1 мс }
  for I := 1 to 1500 do
  begin
    Sound(Random(600) + 40);
    Delay(1);
  end;
  NoSound;
  CheckKey;
end;

{ Голос леса вида Kind (1..4): Count шагов тона от частоты Base.
  Top - на десятую часть выше Base. }
procedure ForestCall(Kind, Count, Base: Integer);
var
  I, K, R, F, Top: Integer;
begin
  Top := Base + Base div 10;
  case Kind of
    1: { взлёт: тон поднимается без пауз }
      begin
        for I := 1 to Count - 1 do
          Sound(Base + I);
        NoSound;
      end;
    2: { вверх и вниз }
      begin
        for I := 1 to Count - 1 do
          Sound(Base + I);
        NoSound;
        Delay(100);
        for I := Count downto 2 do
          Sound(Base + I);
        NoSound;
      end;
    3: { трель: Base и Top по очереди, по 30 мс, не меньше 9 раз;
         перед каждым разом граница берётся заново }
      begin
        K := 1;
        while K < Random(20) + 10 do
        begin
          Sound(Base);
          Delay(30);
          Sound(Top);
          Delay(30);
          Inc(K);
        end;
        NoSound;
      end;
    4: { щебет: от 9 до 13 быстрых взлётов от Base до Top }
      begin
        R := Random(5) + 10;
        while R > 1 do
        begin
          F := Base;
          while F < Top do
          begin
            Sound(F);
            Delay(6);
            Inc(F, 10);
          end;
          NoSound;
          Delay(40);
          Dec(R);
        end;
      end;
  end;
end;

{ Лесные шумы: случайные голоса со случайными паузами. }
procedure Forest;
var
  Kind, Count, Base: Integer;
begin
  repeat
    Kind := Random(4) + 1;
    Count := Random(2000) + 300;
    Base := Random(4000) + 200;
    ForestCall(Kind, Count, Base);
    Delay(Random(400) + 20);
    NoSound;
    CheckKey;
  until SoundKey = Esc;
end;

var
  Choice: Char;

begin
  Randomize;
  repeat
    ClrScr;
    Writeln('Звуковые эффекты урока "Звуки"');
    Writeln;
    Writeln('  1 - шумы болота');
    Writeln('  2 - скрип двери');
    Writeln('  3 - пикирующий самолёт');
    Writeln('  4 - лесные шумы');
    Writeln;
    Writeln('Цифра 1..4 - эффект.');
    Writeln('Esc - остановить эффект.');
    Writeln('Esc в этом меню - конец программы.');
    Choice := ReadKey;
    if Choice = #0 then
    begin
      Choice := ReadKey;   { функциональная клавиша: код пропускаем }
      Choice := #0;
    end;
    SoundKey := #0;
    case Choice of
      '1': Swamp;
      '2': Door;
      '3': Dive;
      '4': Forest;
    end;
  until Choice = Esc;
  NoSound;
end.
