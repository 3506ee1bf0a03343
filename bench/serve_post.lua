-- wrk: POST /v1/lookup with 10,000 numbers a request, drawn at random from a
-- file of numbers, one a line:  wrk ... -s bench/serve_post.lua URL -- FILE
local perRequest = 10000

function init(args)
  local numbers = {}
  for line in io.lines(args[1]) do
    numbers[#numbers + 1] = line
  end
  math.randomseed(os.time() + math.floor(os.clock() * 1e6))
  local body = {}
  for i = 1, perRequest do
    body[i] = numbers[math.random(#numbers)]
  end
  wrk.method = "POST"
  wrk.body = table.concat(body, "\n") .. "\n"
  wrk.headers["Content-Type"] = "text/plain"
end
