// Frame script. Draws the application into #app once the page has loaded.
const root = document.getElementById('app');
if (root) root.innerHTML = '<div class="boot-loading">Велмо готов к работе</div>';
