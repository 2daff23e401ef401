(function () {
  'use strict';
  var lists = [];
  var byNumber = {};
  var hits = [];
  var current = -1;
  var index = null;
  var searched = '';
  var selected = [];
  var hovered = [];
  var searchBox = document.getElementById('search');
  var hitCount = document.getElementById('hits');

  function decode(text) {
    var named = {lt: '<', gt: '>', amp: '&', quot: '"', apos: "'"};
    return text.replace(/&(lt|gt|amp|quot|apos|#\d+);/g, function (all, name) {
      return name.charAt(0) === '#' ? String.fromCharCode(Number(name.slice(1))) : named[name];
    });
  }
  function unwrap(text) {
    var open = text.indexOf('<![CDATA[');
    var close = text.lastIndexOf(']' + ']>');
    return text.slice(open + 9, close).split(']' + ']]' + ']><![CDATA[>').join(']' + ']>');
  }
  function lines(list) {
    if (!list.lines) {
      list.lines = list.pascalData ? list.pascalData.textContent.split('\n').filter(function (line) {
        return line.length > 0;
      }).map(function (line) {
        var tab = line.indexOf('\t');
        var head = line.slice(0, tab).split(' ');
        return {n: head[0], e: head[1], text: line.slice(tab + 1)};
      }) : [];
    }
    return list.lines;
  }

  function scaleToFit(list) {
    var room = list.frame.clientWidth - 4;
    return list.width > room && room > 0 ? room / list.width : 1;
  }
  function showScale(list) {
    var width = list.width * list.scale;
    var height = list.height * list.scale;
    if (list.svg) {
      list.svg.style.width = width + 'px';
      list.svg.style.height = height + 'px';
    } else {
      list.frame.style.height = Math.min(height + 4, window.innerHeight * 0.85) + 'px';
    }
    list.level.textContent = Math.round(list.scale * 100) + ' %';
  }
  function zoom(list, how) {
    if (how === 'fit') list.scale = scaleToFit(list);
    else if (how === 'in') list.scale = Math.min(list.scale * 1.25, 8);
    else if (how === 'out') list.scale = Math.max(list.scale / 1.25, 0.05);
    else list.scale = 1;
    showScale(list);
  }

  function draw(list) {
    if (list.svg || !list.drawing) return;
    list.frame.innerHTML = unwrap(list.drawing.textContent);
    list.frame.style.height = '';
    list.svg = list.frame.querySelector('svg');
    showScale(list);
    // Each line is a block of its own: a line break between them would show
    // as an empty line in the <pre>.
    list.code.innerHTML = lines(list).map(function (line) {
      return '<span data-n="' + line.n + '"' + (line.e === '-' ? '' : ' data-e="' + line.e + '"') + '>' +
             line.text + '</span>';
    }).join('');
    markHits(list);
  }
  function drawAll() { lists.forEach(draw); }

  function elementOf(list, element) { return document.getElementById('L' + list.number + '-E' + element); }
  function codeLines(list, element) {
    return Array.prototype.slice.call(list.code.querySelectorAll('span[data-e="' + element + '"]'));
  }
  function mark(nodes, name, on) {
    nodes.forEach(function (node) { if (node) node.classList.toggle(name, on); });
  }
  function choose(list, element, reveal) {
    mark(selected, 'chosen', false);
    draw(list);
    var lineNodes = codeLines(list, element);
    var group = elementOf(list, element);
    selected = lineNodes.concat([group]);
    mark(selected, 'chosen', true);
    if (reveal === 'code' && lineNodes.length > 0) {
      list.code.scrollTop = lineNodes[0].offsetTop - list.code.offsetTop - 40;
    } else if (reveal === 'drawing' && group) {
      group.scrollIntoView({block: 'center', inline: 'center'});
    }
  }
  function hover(list, element) {
    mark(hovered, 'hovered', false);
    hovered = element === null ? [] : codeLines(list, element).concat([elementOf(list, element)]);
    mark(hovered, 'hovered', true);
  }
  function groupIn(target) {
    var group = target.closest ? target.closest('g[id]') : null;
    var found = group ? /^L(\d+)-E(\d+)$/.exec(group.id) : null;
    return found && !group.classList.contains('connector') ? {list: byNumber[found[1]], element: found[2], group: group}
                                                           : null;
  }

  function go(hash) {
    var found = /^#L(\d+)(?:-E(\d+))?$/.exec(hash);
    if (!found || !byNumber[found[1]]) return;
    var list = byNumber[found[1]];
    draw(list);
    if (found[2] !== undefined) {
      choose(list, found[2], 'drawing');
    } else {
      list.section.scrollIntoView();
    }
  }

  function buildIndex() {
    index = lists.map(function (list) {
      var entries = [];
      var text = list.svg ? '' : (list.drawing ? unwrap(list.drawing.textContent) : '');
      if (list.svg) {
        Array.prototype.forEach.call(list.svg.querySelectorAll('g[id]'), function (group) {
          var title = group.querySelector('title');
          if (!group.classList.contains('connector') && title) {
            entries.push({element: group.id.split('-E')[1], text: title.textContent.toLowerCase()});
          }
        });
      } else {
        var pattern = /<g id="L\d+-E(\d+)" class="([^"]*)"[^>]*><title>([^<]*)<\/title>/g;
        var found;
        while ((found = pattern.exec(text)) !== null) {
          if (found[2].split(' ')[0] !== 'connector') {
            entries.push({element: found[1], text: decode(found[3]).toLowerCase()});
          }
        }
      }
      var code = lines(list).map(function (line) { return {n: line.n, text: decode(line.text).toLowerCase()}; });
      return {elements: entries, code: code};
    });
  }
  function markHits(list) {
    if (!list.svg) return;
    Array.prototype.forEach.call(list.frame.querySelectorAll('.hit'), function (node) {
      node.classList.remove('hit');
    });
    Array.prototype.forEach.call(list.code.querySelectorAll('.hit'), function (node) {
      node.classList.remove('hit');
    });
    hits.forEach(function (hit) {
      if (hit.list === list) mark([hitNode(hit)], 'hit', true);
    });
  }
  function hitNode(hit) {
    return hit.element !== undefined ? elementOf(hit.list, hit.element)
                                     : hit.list.code.querySelector('span[data-n="' + hit.line + '"]');
  }
  function search(text) {
    searched = text;
    var query = text.trim().toLowerCase();
    hits = [];
    current = -1;
    if (query !== '') {
      if (!index) buildIndex();
      lists.forEach(function (list, i) {
        index[i].elements.forEach(function (entry) {
          if (entry.text.indexOf(query) >= 0) hits.push({list: list, element: entry.element});
        });
        index[i].code.forEach(function (line) {
          if (line.text.indexOf(query) >= 0) hits.push({list: list, line: line.n});
        });
      });
    }
    lists.forEach(markHits);
    hitCount.textContent = query === '' ? '' : hits.length + (hits.length === 1 ? ' hit' : ' hits');
  }
  function step(by) {
    if (hits.length === 0) return;
    if (current >= 0) mark([hitNode(hits[current])], 'current', false);
    current = (current + by + hits.length) % hits.length;
    var hit = hits[current];
    draw(hit.list);
    var node = hitNode(hit);
    mark([node], 'current', true);
    if (hit.element !== undefined) {
      node.scrollIntoView({block: 'center', inline: 'center'});
    } else {
      hit.list.section.scrollIntoView();
      hit.list.code.scrollTop = node.offsetTop - hit.list.code.offsetTop - 40;
    }
    hitCount.textContent = (current + 1) + ' of ' + hits.length + (hits.length === 1 ? ' hit' : ' hits');
  }

  function markCurrentList() {
    var chosen = null;
    for (var i = 0; i < lists.length; ++i) {
      if (lists[i].section.getBoundingClientRect().bottom > 60) {
        chosen = lists[i];
        break;
      }
    }
    lists.forEach(function (list) { list.link.classList.toggle('current', list === chosen); });
  }

  Array.prototype.forEach.call(document.querySelectorAll('section.list'), function (section) {
    var number = section.getAttribute('data-list');
    var frame = section.querySelector('.frame');
    var list = {
      number: number, section: section, frame: frame,
      drawing: section.querySelector('script.drawing'), pascalData: section.querySelector('script.pascal'),
      code: section.querySelector('pre.pascal'), level: section.querySelector('.level'),
      link: document.querySelector('nav a[href="#L' + number + '"]') || document.createElement('a'),
      width: Number(frame.getAttribute('data-width')) || 1, height: Number(frame.getAttribute('data-height')) || 1,
      svg: null, lines: null, scale: 1
    };
    list.scale = scaleToFit(list);
    lists.push(list);
    byNumber[number] = list;
    showScale(list);
    section.querySelector('.tools').addEventListener('click', function (event) {
      var how = event.target.getAttribute('data-zoom');
      if (how) {
        draw(list);
        zoom(list, how);
      }
    });
    list.code.addEventListener('click', function (event) {
      var line = event.target.closest('span[data-e]');
      if (line) choose(list, line.getAttribute('data-e'), 'drawing');
    });
  });

  document.addEventListener('click', function (event) {
    var found = groupIn(event.target);
    if (!found) return;
    var link = event.target.closest('a');
    if (link && (link.getAttribute('href') || '').charAt(0) === '#') {
      history.replaceState(null, '', '#' + found.group.id);
      return;
    }
    choose(found.list, found.element, 'code');
  });
  document.addEventListener('mouseover', function (event) {
    var found = groupIn(event.target);
    if (found) hover(found.list, found.element);
    else if (hovered.length > 0) hover(null, null);
  });
  window.addEventListener('hashchange', function () { go(location.hash); });
  window.addEventListener('beforeprint', drawAll);
  window.addEventListener('scroll', function () { window.requestAnimationFrame(markCurrentList); }, {passive: true});

  var typing = null;
  searchBox.addEventListener('input', function () {
    window.clearTimeout(typing);
    typing = window.setTimeout(function () { search(searchBox.value); }, 120);
  });
  searchBox.addEventListener('keydown', function (event) {
    if (event.key !== 'Enter') return;
    event.preventDefault();
    window.clearTimeout(typing);
    if (searchBox.value !== searched) search(searchBox.value);
    step(event.shiftKey ? -1 : 1);
  });
  document.getElementById('next').addEventListener('click', function () { step(1); });
  document.getElementById('previous').addEventListener('click', function () { step(-1); });
  document.addEventListener('keydown', function (event) {
    if (event.key === '/' && document.activeElement !== searchBox) {
      event.preventDefault();
      searchBox.focus();
      searchBox.select();
    }
  });

  // Lists are drawn as they come within this distance of the view.
  var drawingMargin = 800;
  function nearView(list) {
    var box = list.section.getBoundingClientRect();
    return box.bottom > -drawingMargin && box.top < window.innerHeight + drawingMargin;
  }
  if ('IntersectionObserver' in window) {
    var observer = new IntersectionObserver(function (entries) {
      entries.forEach(function (entry) {
        if (entry.isIntersecting) draw(byNumber[entry.target.getAttribute('data-list')]);
      });
    }, {rootMargin: drawingMargin + 'px 0px'});
    lists.forEach(function (list) { observer.observe(list.section); });
  } else {
    drawAll();
  }
  go(location.hash);
  // The observer reports only once the page is rendered: the lists in view
  // are drawn at once.
  lists.filter(nearView).forEach(draw);
  markCurrentList();
  window.vormelViewer = {search: search, step: step, draw: draw, lists: lists};
})();
