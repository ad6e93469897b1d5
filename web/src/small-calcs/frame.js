// Which of the small calculators a page holds, and where each one draws.
//
// The five calculators share one script. Each has its own mount element; a
// page without that mount still gets the calculator when the page address
// names exactly its id ("/<id>/"), and then it draws into the generic mount.

export const CALCS = [
  {
    id: 'kalkulyator-taro',
    mount: 'taro-calc-root',
    lead: 'Интерактивный расклад карт Таро на Прошлое, Настоящее и Будущее с мгновенной расшифровкой.',
  },
  {
    id: 'vostozhny-goroskop-sovmestimost',
    mount: 'zodiac-compat-root',
    lead: 'Расчет энергетической совместимости 12 знаков восточного календаря и пяти стихий.',
  },
  {
    id: 'bioritmy-raschet',
    mount: 'biorhythm-root',
    lead: 'Физический, эмоциональный и интеллектуальный биоритмы на любой день с графиком.',
  },
  {
    id: 'numerologiya-imeni',
    mount: 'num-name-root',
    lead: 'Определите число имени и фатальные таланты по Пифагорейской нумерологии.',
  },
  {
    id: 'period-9-fen-shui',
    mount: 'p9-fen-shui-root',
    lead: 'Анализ ориентации вашего дома в 9 Периоде Фэн-Шуй для процветания и здоровья.',
  },
];
